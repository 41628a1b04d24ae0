// The menu's reading of a choice, through whole runs: the digits that lead on, the keys that are none.
#include "control/choix.h"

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

}  // namespace
