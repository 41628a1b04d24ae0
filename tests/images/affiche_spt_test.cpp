// The sprite viewer: what the export wrote shown back, short and odd files taken, and the files it refuses.
#include "images/affiche_spt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_fixture.h"
#include "harness.h"
#include "machine/int_array.h"

namespace {

using imagestest::Export;

TEST_F(Export, TheSpriteViewerShowsWhatTheExportWrote)
{
    const auto pixels = bitmap(32, 32);
    // {Left} takes the drawn width from 32 to 31, so x steps 0, 2, ... 30 and each pass uses 16
    // bytes, the stored length of a row of 32 pixels. At 32 a pass would take 17 bytes and the
    // picture would be sheared.
    ASSERT_EQ(keys("4image{Enter}{Left}{Enter}")->status, 3);
    // A bare name gets .spt added; one typed with .msk is kept, so choice 1 opens both exported
    // files.
    for (const char* name : {"image", "image.msk"}) {
        SCOPED_TRACE(name);
        auto r = keys(std::string("1") + name + "{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        const bool mask = std::string(name).ends_with(".msk");
        // The text starts below the picture: 32 / 16 + 2 = row 4, where the one-row pictures of
        // the next test give row 2.
        EXPECT_EQ(r->row(4), std::string("Sprite : .\\SPRITES\\") + (mask ? "image.msk" : "image.spt"));
        EXPECT_EQ(r->row(5), "32x32");
        // 4 bytes of size, then 32 rows of 4 planes of 4 bytes: 516. The last index of an array of
        // 2-byte elements counted from 0 is 516 / 2 - 1 = 257.
        EXPECT_EQ(r->row(6), "516 octets (soit tableau SPRITE mini = 257)");
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int colour = pixels[y * 32 + x];
                // The mask is 15 where the picture has colour 0, and 0 under every other colour.
                ASSERT_EQ(r->pixel(x, y), mask ? (colour == 0 ? 15 : 0) : colour) << x << "," << y;
            }
    }
}

TEST_F(Export, TheSpriteViewerTakesShortAndOddFiles)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* size;
        std::vector<int> firstRow;  // colours of pixels (0..n, 0)
    };
    // A 9x1 picture: one row of four plane rows of 2 bytes. Colour 9 at x=0
    // (planes 0 and 3), 2 at x=8 (plane 1).
    const std::vector<std::uint8_t> whole = {9, 0, 1, 0, 0x80, 0, 0, 0x80, 0, 0, 0x80, 0};
    auto shortOne = whole;
    shortOne.resize(10);  // as files written one word short: the intensity plane is lost
    // The extra byte counts in the length shown but adds no array element: 13 / 2 - 1 is still 5.
    auto odd = whole;
    odd.push_back(0xFF);
    const Case cases[] = {
        {"whole", whole, "12 octets (soit tableau SPRITE mini = 5)", {9, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"one word short", shortOne, "10 octets (soit tableau SPRITE mini = 4)", {1, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"odd length", odd, "13 octets (soit tableau SPRITE mini = 5)", {9, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::writeFile(dir.path() / "SPRITES" / "PETIT.SPT", c.bytes);
        auto r = keys("1petit{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(2), "Sprite : .\\SPRITES\\petit.spt");
        EXPECT_EQ(r->row(3), "9x1");
        // The size comes from the first two words, so it stays 9x1 even when plane data is
        // missing.
        EXPECT_EQ(r->row(4), c.size);
        for (std::size_t x = 0; x < c.firstRow.size(); ++x) EXPECT_EQ(r->pixel(static_cast<int>(x), 0), c.firstRow[x]) << x;
    }
}

TEST_F(Export, TheSpriteViewerRefusesFilesItCannotShow)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Width and height are signed 16-bit words, low byte first: 0x81, 0x02 is 641 and 0xFF, 0xFF
    // is -1. The last case is one element over the limit; its bytes of 1 read as 257x257, which
    // fits the screen, so only the length can refuse it.
    const Case cases[] = {
        {"1 byte", {1}, "trop court"},
        {"3 bytes", {1, 0, 1}, "trop court"},
        {"width 0", {0, 0, 1, 0, 0, 0}, "sprite de 0x1"},
        {"height 0", {1, 0, 0, 0}, "sprite de 1x0"},
        {"negative", {0xFF, 0xFF, 1, 0, 0, 0}, "sprite de -1x1"},
        {"641 wide", {0x81, 0x02, 1, 0}, "sprite de 641x1"},
        {"481 high", {1, 0, 0xE1, 0x01}, "sprite de 1x481"},
        {"far too long", std::vector<std::uint8_t>(2 * rt::IntArray::kMostElements + 2, 1), "trop long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::writeFile(dir.path() / "SPRITES" / "MAUVAIS.SPT", c.bytes);
        auto r = keys("1mauvais{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(1), ".\\SPRITES\\mauvais.spt :");
        EXPECT_NE(r->row(2).find(c.reason), std::string::npos) << r->row(2);
        EXPECT_FALSE(r->machine.file1().isOpen());
        // One more key after the message leads back to the file list of the same choice.
        auto listed = keys("1mauvais{Enter}x");
        EXPECT_EQ(listed->row(1), "...................... Afficher des SPRITES 16 couleurs .......................");
    }
}

}  // namespace
