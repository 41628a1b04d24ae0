// The main menu, pixel by pixel where the layout is fixed: its texts, its panels, the credit.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include "expected_pixels.h"
#include "harness.h"
#include "machine/basic_text.h"
#include "system/cp850.h"

namespace {

using harness::run;
using screentest::expectPixels;

class Menu : public harness::ProgramTest {};

TEST_F(Menu, ShowsItsTextsAtTheirPlaces)
{
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->status, 3);
    struct Text {
        int row, column;
        const char* text;
        int colour;
    };
    const Text texts[] = {
        {4, 28, "  M E N U   I M A G E S  ", 9},  {8, 23, " LIRE ", 14},
        {10, 11, "  (1) Afficher des SPRITES", 15}, {12, 11, "  (2) Afficher des BMP    ", 15},
        {16, 48, "TRANSFORMER", 14},               {18, 38, "  (3) BMP en sprite SPT", 15},
        {20, 38, "  (4) BMP en sprites SPT & MSK ", 15}, {25, 28, " <F1> pour plus de détails", 15},
        {29, 28, " (5) Changer de répertoire", 15},
    };
    for (const auto& t : texts) {
        const std::string row = r->row(t.row);
        // Only blanks may come before the text. That also makes the byte offset equal to the
        // column, even in rows with accented letters further on.
        EXPECT_EQ(row.substr(0, t.column - 1).find_first_not_of(' '), std::string::npos) << t.text;
        // Searching backwards from position 0 tests that the rest of the row starts with the text.
        // Its trailing blanks are trimmed first, because the row read back ends at its last
        // visible character.
        EXPECT_EQ(row.substr(t.column - 1).rfind(rt::rtrim(t.text), 0), 0u) << "row " << t.row << ": " << row;
    }
    // The title's "M" in colour 9 on the title bar's 0: its cell holds both.
    bool lit = false, unlit = false;
    // The title starts at column 28 with two blanks, so its "M" is in column 30, x 232 to 239.
    for (int y = 48; y < 64; ++y)
        for (int x = 8 * 29; x < 8 * 30; ++x) (r->pixel(x, y) == 9 ? lit : unlit) |= true;
    EXPECT_TRUE(lit && unlit);
    EXPECT_EQ(r->machine.text().colour(), 15);
    EXPECT_EQ(r->machine.text().row(), 29);
    // The fifth choice is 26 characters long and starts at column 28, which leaves the cursor at
    // 54.
    EXPECT_EQ(r->machine.text().column(), 54);
}

TEST_F(Menu, PanelsAreDrawnInTheirColours)
{
    auto r = run(dir.path(), "");
    // Opposite corners tell raised from sunken: the background is light at the top left and dark
    // at the bottom right, the main panel the reverse.
    expectPixels(r->machine.screen(), {
        {0, 0, 15}, {639, 479, 0}, {2, 240, 9},         // raised background
        {5, 5, 0}, {634, 434, 15}, {7, 7, 8},           // frame
        {15, 15, 0}, {624, 424, 9}, {30, 200, 1},       // main panel, sunken
        {70, 445, 8}, {560, 465, 15}, {75, 455, 0},     // bottom bar
        {70, 42, 3}, {560, 67, 13}, {300, 44, 0},       // title bar
        {70, 105, 3}, {345, 210, 13}, {285, 233, 3}, {560, 338, 13},
        {210, 381, 3}, {435, 402, 13},
    });
}

TEST_F(Menu, TheCreditShowsForASecondThenGivesWayToTheFifthChoice)
{
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->host.pauses.size(), 1u);
    EXPECT_EQ(r->host.clock(), 1);
    // The rows saved at a pause count from 0, so index 28 is screen row 29.
    const std::string credit = r->host.pauses[0].rows[28];
    EXPECT_EQ(credit.substr(27), kCreditMenu);
    // The fifth choice is printed over the credit and covers 26 cells; a longer credit would stick
    // out behind it. The length is taken in CP850, where a character is one byte.
    EXPECT_LE(std::string(rt::utf8ToCp850(kCreditMenu)).size(), 26u);
    EXPECT_EQ(r->row(29).substr(27), " (5) Changer de répertoire");
    // No pixel of the credit is left: the bar's cells show the fifth choice only.
    harness::TempDir other;
    rt::HeadlessHost host{{}};
    rt::Machine clean{host, other.path()};
    // The reference has the bar's colour 0 behind the text, on a machine that never showed the
    // credit.
    clean.fillBox(0, 448, 639, 463, 0);
    clean.locate(29, 28);
    clean.color(15);
    clean.print(" (5) Changer de répertoire"_dos, false);
    for (int y = 448; y < 464; ++y)
        for (int x = 27 * 8; x < 53 * 8; ++x) ASSERT_EQ(r->pixel(x, y), clean.screen().at(x, y)) << x << "," << y;
}

TEST_F(Menu, DrawnAgainOverTheFileListItLeavesNothingOfIt)
{
    auto first = run(dir.path(), "");
    auto again = run(dir.path(), "2{Enter}");
    // The second pause proves that the menu was left and drawn again; without it, equal screens
    // could mean that the list never opened.
    ASSERT_EQ(again->host.pauses.size(), 2u);
    EXPECT_EQ(again->machine.screen().pixels(), first->machine.screen().pixels());
}

}  // namespace
