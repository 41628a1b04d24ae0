// The panels and the engraved frame, pixel by pixel.
#include "screens/panneaux.h"

#include <gtest/gtest.h>

#include "expected_pixels.h"
#include "hosts/headless_host.h"
#include "machine/machine.h"

namespace {

using screentest::expectPixels;

// Panels and frames are drawn on a fresh headless machine and single pixels are read back, to pin
// down which edge owns each corner and that the text state survives. Each test makes its own
// Blank, whose host must stay declared before the machine built on it.
struct Blank {
    rt::HeadlessHost host{{}};
    rt::Machine m{host, "."};
};

TEST(Panneau, BevelsSplitTheCornersAlongTheDiagonal)
{
    Blank b;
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
    // In both rings light keeps the whole top row and left column: (109,100) and (100,107) are
    // light, (109,101) and (101,107) shadow.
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
    // The outer ring lies at 10-5=5, 629+5=634 and 429+5=434, dark at top and left; the ring just
    // inside it swaps the two colours.
    CadreGrave(b.m, 10, 10, 629, 429, 8, 0, 15, 5);
    b.m.fillBox(0, 0, 639, 4, 3);
    expectPixels(b.m.screen(), {{5, 5, 0}, {633, 5, 0}, {633, 6, 0}, {5, 434, 0}, {7, 433, 0}, {633, 433, 0},
                                {634, 5, 15}, {632, 6, 15}, {6, 6, 15}, {6, 434, 15}, {6, 433, 15},
                                {634, 434, 15}, {7, 7, 8}, {320, 240, 8}, {4, 200, 0}, {635, 200, 0}});
}

TEST(Panneau, DrawingLeavesTheTextColourAndPositionAlone)
{
    Blank b;
    // 12 is none of the colours drawn below, so a leaked one would show.
    b.m.color(12);
    b.m.locate(7, 33);
    Panneau(b.m, 0, 0, 639, 479, 9, 0, 15);
    CadreGrave(b.m, 10, 10, 629, 429, 8, 0, 15, 5);
    EXPECT_EQ(b.m.text().colour(), 12);
    EXPECT_EQ(b.m.text().row(), 7);
    EXPECT_EQ(b.m.text().column(), 33);
}

}  // namespace
