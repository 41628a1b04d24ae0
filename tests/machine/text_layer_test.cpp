// The text layer: glyphs painted from the font, wrapping, scrolling on row 30, LOCATE and CLS.
#include "machine/text_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/failure.h"
#include "machine/font.h"
#include "machine/screen.h"

namespace {

// Prints through a text layer bound to a screen and checks the result three ways: the pixels of
// the 8x16 cells, the characters read back with cells(), and the cursor's row and column. The
// tests mix pixel calls on the screen with text calls on the layer, since both end up in the same
// picture. Rows and columns count from 1, while pixels and string positions count from 0, so
// cellPixels converts between them: cell (3,5) starts at pixel (32,32).
class TextLayerTest : public ::testing::Test {
protected:
    // The 128 colours of the cell at (row, column), row by row.
    std::vector<int> cellPixels(int row, int column) const
    {
        std::vector<int> out;
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx) out.push_back(screen.at(8 * (column - 1) + dx, 16 * (row - 1) + dy));
        return out;
    }
    static std::vector<int> uniform(int colour) { return std::vector<int>(128, colour); }

    rt::Screen screen;
    // Built on the screen above, so it has to stay declared after it.
    rt::TextLayer text{screen};
};

TEST_F(TextLayerTest, CharacterPaintsItsWholeCellWithTheFontGlyph)
{
    // A background of 9 tells a pixel painted 0 from one left alone: the unlit part of the glyph
    // must turn 0, not stay 9.
    screen.fillBox(0, 0, rt::kWidth - 1, rt::kHeight - 1, 9);
    text.color(14);
    text.locate(3, 5);
    text.print("A", false);

    const std::vector<int> cell = cellPixels(3, 5);
    std::vector<int> expected;
    // The font holds 16 bytes per character, one per pixel row, with the left pixel in the high
    // bit. 'A' is 65, so its glyph starts at byte 1040.
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 8; ++dx) expected.push_back((rt::kFont8x16['A' * 16 + dy] & (0x80 >> dx)) ? 14 : 0);
    EXPECT_EQ(cell, expected);
    EXPECT_NE(cell, uniform(0)) << "the glyph of A lights some pixels";
    EXPECT_NE(cell, uniform(14));
    // The cells around keep the picture.
    EXPECT_EQ(cellPixels(3, 4), uniform(9));
    EXPECT_EQ(cellPixels(3, 6), uniform(9));
    EXPECT_EQ(cellPixels(2, 5), uniform(9));
    EXPECT_EQ(cellPixels(4, 5), uniform(9));
    EXPECT_EQ(text.cells(3)[4], 'A');
    EXPECT_EQ(text.row(), 3);
    EXPECT_EQ(text.column(), 6);
}

TEST_F(TextLayerTest, FullBlockLightsTheCellAndABlankErasesIt)
{
    text.color(12);
    text.locate(7, 80);
    text.print("\xDB", false);
    EXPECT_EQ(cellPixels(7, 80), uniform(12));

    text.locate(7, 80);
    text.print(" ", false);
    EXPECT_EQ(cellPixels(7, 80), uniform(0));
    EXPECT_EQ(text.cells(7), std::string(80, ' '));
}

TEST_F(TextLayerTest, PrintingPastColumn80GoesOnAtColumn1OfTheNextRow)
{
    // "a" and "b" take columns 79 and 80, and "c" lands at (2,1), which leaves the cursor at
    // (2,2).
    text.locate(1, 79);
    text.print("abc", false);
    EXPECT_EQ(text.cells(1).substr(78), "ab");
    EXPECT_EQ(text.cells(2)[0], 'c');
    EXPECT_NE(cellPixels(2, 1), uniform(0));
    EXPECT_EQ(text.row(), 2);
    EXPECT_EQ(text.column(), 2);
}

TEST_F(TextLayerTest, EightyCharactersThenALineEndLeaveNoEmptyRow)
{
    text.locate(4, 1);
    // The 80th character fills the row, and the line end that follows must move down one row in
    // all, to row 5 and not row 6.
    text.print(std::string(80, 'x'), true);
    EXPECT_EQ(text.row(), 5);
    EXPECT_EQ(text.column(), 1);
    text.print("y", false);
    EXPECT_EQ(text.cells(4), std::string(80, 'x'));
    EXPECT_EQ(text.cells(5)[0], 'y');
}

TEST_F(TextLayerTest, LineEndOnRow30MovesThePictureAndTheTextUp)
{
    text.locate(2, 1);
    text.print("Q", false);
    screen.pset(100, 40, 5);
    text.locate(30, 3);
    text.print("Z", false);
    const auto before = screen.pixels();

    text.lineEnd();

    for (int y = 0; y < rt::kHeight; ++y)
        for (int x = 0; x < rt::kWidth; ++x) {
            // One text row is 16 pixels, so the dot set at (100,40) must come out at (100,24), and
            // the 16 lowest pixel rows must be 0.
            const int expected = y < rt::kHeight - 16 ? before[(y + 16) * rt::kWidth + x] : 0;
            ASSERT_EQ(screen.at(x, y), expected) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(text.cells(1)[0], 'Q');
    EXPECT_EQ(text.cells(29).substr(0, 3), "  Z");
    EXPECT_EQ(text.cells(30), std::string(80, ' '));
    EXPECT_EQ(text.row(), 30);
    EXPECT_EQ(text.column(), 1);
}

TEST_F(TextLayerTest, WrappingOnRow30ScrollsToo)
{
    text.locate(30, 80);
    text.print("ab", false);
    EXPECT_EQ(text.cells(29)[79], 'a');
    EXPECT_EQ(text.cells(30), "b" + std::string(79, ' '));
    EXPECT_NE(cellPixels(29, 80), uniform(0));
    EXPECT_EQ(text.row(), 30);
    EXPECT_EQ(text.column(), 2);
}

TEST_F(TextLayerTest, LocateOffTheGridIsAFailingService)
{
    // Five of the pairs break a single limit, and (-1,-1) breaks both.
    const std::pair<int, int> outside[] = {{0, 1}, {31, 1}, {1, 0}, {1, 81}, {-1, -1}, {30, 81}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        EXPECT_THROW(text.locate(row, column), rt::ServiceFailure);
    }
    const std::pair<int, int> corners[] = {{1, 1}, {1, 80}, {30, 1}, {30, 80}};
    for (const auto& [row, column] : corners) {
        text.locate(row, column);
        EXPECT_EQ(text.row(), row);
        EXPECT_EQ(text.column(), column);
    }
}

TEST_F(TextLayerTest, ClsClearsPixelsAndTextAndGoesHome)
{
    screen.fillBox(10, 10, 600, 400, 3);
    text.locate(12, 40);
    // The line end leaves the cursor on row 13, so the return to (1,1) is a real move.
    text.print("bonjour", true);

    text.cls();

    for (const auto pixel : screen.pixels()) ASSERT_EQ(pixel, 0);
    for (int row = 1; row <= rt::kRows; ++row) EXPECT_EQ(text.cells(row), std::string(80, ' ')) << row;
    EXPECT_EQ(text.row(), 1);
    EXPECT_EQ(text.column(), 1);
}

}  // namespace
