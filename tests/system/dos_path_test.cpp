// DOS paths on the host, and DOS's comparison of names and patterns, accented letters included.
#include "system/dos_path.h"

#include <gtest/gtest.h>

#include <string>

#include "system/cp850.h"
#include "temp_folder.h"

namespace {

// DOS paths and names are checked against a temporary folder and against tables of pairs. toHost
// turns a DOS path into a host path, taking the disk's spelling for the components that exist and
// the typed one for the others. sameDosName and matchesDosPattern compare names without regard to
// case, on plain letters first and then on accented ones. The last test brings both halves
// together, with paths typed in CP850 and names in UTF-8 on the disk. In the fixture, folder must
// stay declared before paths, which is built from it.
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
    // The last path needs its length, 19 characters + the NUL + 4 = 24, because a string built
    // from the bare literal would end at the NUL. The name must be cut there and .EXE ignored.
    // "C:" without a backslash stays relative to the folder.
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
        // Asked of the path as toHost returns it, before any normalising, since that is the form a
        // caller would open.
        EXPECT_TRUE(std::filesystem::is_regular_file(paths.toHost(c.dos)));
    }
}

TEST_F(DosPathTest, ANewNameIsTakenAsTyped)
{
    // In the third path sprites and Sub take the disk's spelling, and only NEW, which does not
    // exist, keeps its own.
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
    // The drive letter is dropped whichever it is, and the temporary folder plays no part in the
    // result.
    EXPECT_EQ(host("C:\\SPRITE12-NOWHERE\\A.BMP"), "/SPRITE12-NOWHERE/A.BMP");
    EXPECT_EQ(host("d:\\X"), "/X");
    EXPECT_EQ(host("C:\\TMP"), "/tmp") << "matched without regard to case at the root too";
}

TEST(DosNames, PatternsMatchWithoutRegardToCase)
{
    // A * or ? in the name is an ordinary character: the pattern "*" takes the whole of "*a", and
    // "?" takes "*". In "b*e.bmp" the star stands for ALL.
    const struct { const char* pattern; const char* name; bool matches; } cases[] = {
        {"*.bmp", "BALLE.BMP", true},  {"*.BMP", "fond.bmp", true},   {"*.bmp", "notes.txt", false},
        {"A?.SPT", "ab.spt", true},    {"A?.SPT", "abc.spt", false},  {"b*e.bmp", "BALLE.BMP", true},
        {"*.bmp", "balle.bmp.txt", false}, {"*", "x", true},         {"x.*", "X.A", true},
        {"*", "*a", true},             {"*.bmp", "*a.bmp", true},    {"?", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    EXPECT_TRUE(rt::sameDosName("Balle.BMP", "BALLE.bmp"));
    // A name that is only the beginning of the other is not the same name.
    EXPECT_FALSE(rt::sameDosName("BALLE.BMP", "BALLE.BM"));
}

// The letters CP850 has in both cases match each other in host names (UTF-8),
// a "?" is one character however many bytes it takes, and what is not UTF-8
// equals only itself.
TEST(DosNames, AccentedLettersMatchWithoutRegardToCase)
{
    const struct { const char* a; const char* b; bool same; } names[] = {
        {"été.bmp", "ÉTÉ.BMP", true},   {"Été", "éTé", true},         {"garçon", "GARÇON", true},
        {"ñandú", "ÑANDÚ", true},       {"öl", "ÖL", true},           {"Àè", "àÈ", true},
        {"øæå", "ØÆÅ", true},           {"þðý", "ÞÐÝ", true},         {"ete", "ÉTÉ", false},
        {"é", "e", false},              {"é", "è", false},            {"ß", "SS", false},
        {"ÿ", "Y", false},              {"ımage", "IMAGE", false},    {"ımage", "image", false},
        {"日本", "日本", true},           {"Σ", "σ", false},            {"\xC9T\xC9", "\xC9T\xC9", true},
        {"\xC9T\xC9", "ÉTÉ", false},   {"\xC9T\xC9", "?T?", false},  {"\xC1\x81", "a", false},
        {"\xC1\x81", "A", false},      {"\xC3\xA9", "\xC3\x89", true}, {"\xC3", "\xC3\x89", false},
    };
    for (const auto& c : names) {
        EXPECT_EQ(rt::sameDosName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(rt::sameDosName(c.b, c.a), c.same) << c.b << " / " << c.a;
        // Tried one way only: with "?T?" as the pattern, each ? would take one of the stray bytes
        // and the names would match.
        EXPECT_EQ(rt::matchesDosPattern(c.a, c.b), c.same) << c.a << " / " << c.b;
    }

    const struct { const char* pattern; const char* name; bool matches; } patterns[] = {
        {"é*.bmp", "ÉTÉ.BMP", true},  {"?t?.bmp", "ÉTÉ.BMP", true}, {"??????.bmp", "ÉTÉ.BMP", false},
        {"*Ç*", "leçon", true},       {"?", "日", true},            {"?", "\xC9", true},
        {"?", "\xC3\xA9", true},      {"??", "\xC3\xA9", false},    {"*.BMP", "\xC9T\xC9.bmp", true},
    };
    for (const auto& c : patterns)
        EXPECT_EQ(rt::matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(DosPathAccents, ANameTypedInCp850FindsItsUtf8NameOnTheDisk)
{
    TempFolder folder;
    folder.write("Été/ÉTÉ.BMP", "bmp");
    folder.write("Été/leçon.bmp", "bmp");
    folder.write("Été/\xC9T\xC9.TXT", "not UTF-8");
    // Read as the letter A, this would be found by a.txt below; that path must stay a new name
    // instead.
    folder.write("Été/\xC1\x81.TXT", "overlong");
    const rt::DosPaths paths(folder.path());
    const struct { std::string dos; const char* host; } cases[] = {
        {"été\\été.bmp"_dos, "Été/ÉTÉ.BMP"},
        {"ÉTÉ\\Été.bmp"_dos, "Été/ÉTÉ.BMP"},
        {"été\\LEÇON.BMP"_dos, "Été/leçon.bmp"},
        {"été\\ÉTÉ.txt"_dos, "Été/ÉTÉ.txt"},  // the name that is not UTF-8 is not it
        {"été\\a.txt"_dos, "Été/a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // Compared without normalising, so toHost itself must give exactly this path.
        EXPECT_EQ(paths.toHost(c.dos), folder.path() / c.host);
    }
}

}  // namespace
