// The panels, the frame and the main menu, pixel by pixel where the layout is fixed.
#include <gtest/gtest.h>

#include "harness.h"
#include "machine/basic_text.h"
#include "system/cp850.h"
#include "screens/menu.h"
#include "screens/panneaux.h"

namespace {

using harness::run;

// Checks the drawing at two levels. The panel and frame tests call one routine on a machine of
// their own, without running the program, and compare colour indices at chosen pixels or over a
// small area. The menu tests run the whole program: with an empty key string it stops with status
// 3 when the menu asks for a key, and the screen, the text cursor and the recorded pauses are then
// examined.
struct Blank {
    // Declared before the machine, which is built on it.
    rt::HeadlessHost host{{}};
    rt::Machine m{host, "."};
};

struct Expected {
    int x, y, colour;
};

void expectPixels(const rt::Screen& screen, std::initializer_list<Expected> expected)
{
    for (const auto& e : expected) EXPECT_EQ(screen.at(e.x, e.y), e.colour) << "(" << e.x << "," << e.y << ")";
}

TEST(Panneau, BevelsSplitTheCornersAlongTheDiagonal)
{
    Blank b;
    // Fill 1, shadow 9, light 0. The bevel is two pixels wide, and on each ring the light keeps
    // both shared corners: (40,20) and (20,30) outside, (39,21) and (21,29) inside. The shadow
    // starts one pixel further on, at (40,21) and (21,30).
    Panneau(b.m, 20, 20, 40, 30, 1, 9, 0);
    b.m.pset(0, 0, 7);  // the panel touches nothing outside itself
    expectPixels(b.m.screen(), {{40, 20, 0}, {39, 21, 0}, {21, 21, 0}, {20, 30, 0}, {21, 29, 0},
                                {40, 21, 9}, {21, 30, 9}, {22, 29, 9}, {39, 29, 9}, {39, 28, 9}, {40, 30, 9},
                                {22, 22, 1}, {38, 28, 1}, {20, 20, 0}, {41, 25, 0}, {0, 0, 7}});
}

TEST(Panneau, RaisedPanelByRowAndColumn)
{
    // L = 15 lumiere, O = 4 ombre, F = 2 fond, on a 10x8 panel at (100,100).
    Blank b;
    // Both corners are included, so 100 to 109 gives ten columns and 100 to 107 gives eight rows.
    Panneau(b.m, 100, 100, 109, 107, 2, 4, 15);
    const char* rows[] = {"LLLLLLLLLL", "LLLLLLLLLO", "LLFFFFFFOO", "LLFFFFFFOO",
                          "LLFFFFFFOO", "LLFFFFFFOO", "LLOOOOOOOO", "LOOOOOOOOO"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const int expected = rows[y][x] == 'L' ? 15 : rows[y][x] == 'O' ? 4 : 2;
            EXPECT_EQ(b.m.screen().at(100 + x, 100 + y), expected) << x << "," << y;
        }
}

TEST(CadreGrave, TheMenuFrameIsAGrooveFiveOutside)
{
    Blank b;
    // The last argument moves the frame 5 pixels out, to (5,5) and (634,434). Dark and light lines
    // run side by side: dark is the outer one at the top and left, light at the bottom and right.
    CadreGrave(b.m, 10, 10, 629, 429, 8, 0, 15, 5);
    b.m.fillBox(0, 0, 639, 4, 3);
    expectPixels(b.m.screen(), {{5, 5, 0}, {633, 5, 0}, {633, 6, 0}, {5, 434, 0}, {7, 433, 0}, {633, 433, 0},
                                {634, 5, 15}, {632, 6, 15}, {6, 6, 15}, {6, 434, 15}, {6, 433, 15},
                                {634, 434, 15}, {7, 7, 8}, {320, 240, 8}, {4, 200, 0}, {635, 200, 0}});
}

TEST(Panneau, DrawingLeavesTheTextColourAndPositionAlone)
{
    Blank b;
    b.m.color(12);
    b.m.locate(7, 33);
    Panneau(b.m, 0, 0, 639, 479, 9, 0, 15);
    CadreGrave(b.m, 10, 10, 629, 429, 8, 0, 15, 5);
    EXPECT_EQ(b.m.text().colour(), 12);
    EXPECT_EQ(b.m.text().row(), 7);
    EXPECT_EQ(b.m.text().column(), 33);
}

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
        // The text must begin exactly at its column, with only blanks before it. Its trailing
        // blanks are trimmed before the comparison.
        const std::string row = r->row(t.row);
        EXPECT_EQ(row.substr(0, t.column - 1).find_first_not_of(' '), std::string::npos) << t.text;
        EXPECT_EQ(row.substr(t.column - 1).rfind(rt::rtrim(t.text), 0), 0u) << "row " << t.row << ": " << row;
    }
    // The title's "M" in colour 9 on the title bar's 0: its cell holds both.
    bool lit = false, unlit = false;
    // The title starts at column 28 with two blanks, which puts the "M" in column 30, x 232 to
    // 239, on row 4, y 48 to 63.
    for (int y = 48; y < 64; ++y)
        for (int x = 8 * 29; x < 8 * 30; ++x) (r->pixel(x, y) == 9 ? lit : unlit) |= true;
    EXPECT_TRUE(lit && unlit);
    EXPECT_EQ(r->machine.text().colour(), 15);
    EXPECT_EQ(r->machine.text().row(), 29);
    // The fifth choice is printed last, without a line end: 26 characters from column 28 leave the
    // cursor at 54.
    EXPECT_EQ(r->machine.text().column(), 54);
}

TEST_F(Menu, PanelsAreDrawnInTheirColours)
{
    auto r = run(dir.path(), "");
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
    const std::string credit = r->host.pauses[0].rows[28];
    EXPECT_EQ(credit.substr(27), kCreditMenu);
    // The fifth choice is 26 characters wide and is printed over the credit, so a longer credit
    // would leave its end on the bar. The length is taken in CP850, where a character is one byte.
    EXPECT_LE(std::string(rt::utf8ToCp850(kCreditMenu)).size(), 26u);
    EXPECT_EQ(r->row(29).substr(27), " (5) Changer de répertoire");
    // No pixel of the credit is left: the bar's cells show the fifth choice only.
    harness::TempDir other;
    rt::HeadlessHost host{{}};
    rt::Machine clean{host, other.path()};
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
    // The empty name entered at the file list leads back to the menu, whose second drawing adds
    // the second pause.
    auto again = run(dir.path(), "2{Enter}");
    ASSERT_EQ(again->host.pauses.size(), 2u);
    EXPECT_EQ(again->machine.screen().pixels(), first->machine.screen().pixels());
}

}  // namespace
