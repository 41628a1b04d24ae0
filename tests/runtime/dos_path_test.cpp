/*
 * Checks how rt::DosPaths turns DOS path strings into host paths, and how two free functions
 * compare DOS names and patterns. The path tests share a fixture that writes two files with
 * mixed-case names into a temporary folder, then looks them up in other spellings. Expected paths
 * are built from that folder and normalised like the results, so leftover dots cannot make equal
 * paths differ.
 */
#include "runtime/dos_path.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

namespace {

class DosPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("sprites/BALLE.BMP", "bmp");
        folder.write("sprites/Sub/x.txt", "txt");
    }
    // What `dos` names, as a path that can be compared.
    std::filesystem::path host(std::string_view dos) const { return paths.toHost(dos).lexically_normal(); }

    TempFolder folder;
    rt::DosPaths paths{folder.path()};
};

TEST_F(DosPathTest, ComponentsMatchWhatExistsWithoutRegardToCase)
{
    // The explicit length of 24 keeps the NUL and the .EXE behind it in the string; the host path
    // must stop at the NUL.
    const struct { std::string dos; const char* found; } cases[] = {
        {".\\SPRITES\\balle.bmp", "sprites/BALLE.BMP"},
        {"Sprites\\Balle.Bmp", "sprites/BALLE.BMP"},
        {".\\SPRITES\\SUB\\X.TXT", "sprites/Sub/x.txt"},
        {"C:SPRITES\\balle.bmp", "sprites/BALLE.BMP"},
        {"sprites\\.\\balle.bmp", "sprites/BALLE.BMP"},
        {std::string(".\\SPRITES\\balle.bmp\0.EXE", 24), "sprites/BALLE.BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(host(c.dos), (folder.path() / c.found).lexically_normal());
        EXPECT_TRUE(std::filesystem::is_regular_file(paths.toHost(c.dos)));
    }
}

TEST_F(DosPathTest, ANewNameIsTakenAsTyped)
{
    // The third case mixes both rules: sprites\sub exists and takes its case on disk, sprites/Sub,
    // while NEW does not and stays as typed.
    const struct { std::string dos; const char* host; } cases[] = {
        {".\\SPRITES\\Nouveau.Spt", "sprites/Nouveau.Spt"},
        {".\\Absent\\Fichier.BMP", "Absent/Fichier.BMP"},
        {"c:sprites\\sub\\NEW", "sprites/Sub/NEW"},
        {std::string("NEW.TXT\0junk", 12), "NEW.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(host(c.dos), (folder.path() / c.host).lexically_normal());
    }
}

TEST_F(DosPathTest, ADriveWithABackslashNamesTheRoot)
{
    EXPECT_EQ(host("C:\\SPRITE12-NOWHERE\\A.BMP"), "/SPRITE12-NOWHERE/A.BMP");
    EXPECT_EQ(host("d:\\X"), "/X");
    // Needs a /tmp on the machine that runs the test.
    EXPECT_EQ(host("C:\\TMP"), "/tmp") << "matched without regard to case at the root too";
}

TEST(DosNames, PatternsMatchWithoutRegardToCase)
{
    // In the last three rows the name itself holds a star, an ordinary character there. A matcher
    // that tried equality before the wildcard would pair star with star in "*a" and fail on the
    // "a" left over.
    const struct { const char* pattern; const char* name; bool matches; } cases[] = {
        {"*.bmp", "BALLE.BMP", true},  {"*.BMP", "fond.bmp", true},   {"*.bmp", "notes.txt", false},
        {"A?.SPT", "ab.spt", true},    {"A?.SPT", "abc.spt", false},  {"b*e.bmp", "BALLE.BMP", true},
        {"*.bmp", "balle.bmp.txt", false}, {"*", "x", true},         {"x.*", "X.A", true},
        {"*", "*a", true},             {"*.bmp", "*a.bmp", true},    {"?", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    EXPECT_TRUE(rt::sameDosName("Balle.BMP", "BALLE.bmp"));
    EXPECT_FALSE(rt::sameDosName("BALLE.BMP", "BALLE.BM"));
}

}  // namespace
