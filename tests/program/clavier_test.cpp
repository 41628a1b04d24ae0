// The menu keys and the keyboard routines, through whole runs.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

using harness::run;

class MenuKeys : public harness::ProgramTest {};

const char* const kFileListTitle = "................ Afficher des BMP 16 couleurs pour screen 12 ..................";

TEST_F(MenuKeys, KeysThatAreNoChoiceLeaveTheMenuWaitingWithoutRedrawingIt)
{
    // Each of these keys is read, gives 0, and the next key is awaited at once.
    auto r = run(dir.path(), "06789aZ{Enter}{Up}{Down}{Left}{Right}{F2}{Tab} ");
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->host.pauses.size(), 1u) << "the menu was drawn again";
    EXPECT_EQ(r->programme.choix, 0);
    EXPECT_NE(r->row(29).find("(5) Changer de répertoire"), std::string::npos);
}

TEST_F(MenuKeys, DigitsOneToFourLeadToTheFileList)
{
    for (const char* key : {"1", "2", "3", "4"}) {
        auto r = run(dir.path(), key);
        EXPECT_EQ(r->status, 3) << key;
        EXPECT_EQ(r->programme.choix, key[0] - '0');
        EXPECT_EQ(r->row(1), key[0] == '1' ? "...................... Afficher des SPRITES 16 couleurs ......................."
                                           : kFileListTitle);
    }
}

TEST_F(MenuKeys, FiveRunsTheDirectoryEntryThenGivesNoChoice)
{
    auto r = run(dir.path(), "5{Enter}");
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->programme.choix, 0);
    EXPECT_EQ(r->host.pauses.size(), 1u) << "the menu is not drawn again";
    EXPECT_EQ(r->row(29), "          Chemin = .\\SPRITES\\");
}

TEST_F(MenuKeys, EscOnTheMenuEndsTheProgram)
{
    auto r = run(dir.path(), "x{Esc}2");
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->host.keysLeft(), 1u);
}

TEST_F(MenuKeys, EscAfterItsFirstCharacterIsNoEsc)
{
    // Only the one-character key string 27 counts: {scan:27} is an extended key.
    auto r = run(dir.path(), "{scan:27}");
    EXPECT_EQ(r->status, 3);
}

TEST_F(MenuKeys, KeysTypedWhileTheMenuIsDrawnAreDropped)
{
    // The key ends the credit's pause, then the keyboard is emptied before a
    // choice is read: neither "2" nor ESC counts.
    for (const char* keys : {"{ahead}2", "{ahead}{Esc}", "{ahead}2{ahead}{Esc}"}) {
        auto r = run(dir.path(), keys);
        EXPECT_EQ(r->status, 3) << keys;
        EXPECT_EQ(r->programme.choix, 0) << keys;
        EXPECT_TRUE(r->host.pauses.empty()) << keys << ": the key should have ended the pause";
    }
}

TEST_F(MenuKeys, AKeyTypedAheadOfTheFileListIsTakenByTheLineEntry)
{
    // After "2" the file list reads a line: keys typed ahead are not flushed there.
    auto r = run(dir.path(), "2{ahead}x{Enter}");
    EXPECT_EQ(r->programme.fichier, ".\\SPRITES\\x.bmp");
}

}  // namespace
