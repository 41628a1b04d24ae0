// Bitmaps written by an outside tool, netpbm's ppmtobmp, converted through the
// keys a user presses: the sprite and mask files hold the bitmap's own pixels
// and their mask, and the sprite viewer draws the same picture back.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bmp_writer.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "machine/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour indices, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    int at(int x, int y) const { return pixels[y * width + x]; }
};

using layout::le16;
using layout::le32;

// A 4-bit bitmap as its file holds it, read from the BMP format itself: the
// pixel data at the file header's offset, rows bottom-up padded to 4 bytes,
// the left pixel in the high nibble.
struct Bmp4 {
    Picture picture;
    std::vector<rt::Rgb6> table;  // the colour table's 8-bit components, in 6-bit levels
    long pixelOffset = 0;
};

void decodeBmp4(const Bytes& b, Bmp4& out)
{
    ASSERT_GE(b.size(), 54u);
    ASSERT_EQ(b[0], 'B');
    ASSERT_EQ(b[1], 'M');
    out.pixelOffset = le32(b, 10);
    const long headerSize = le32(b, 14);
    Picture& p = out.picture;
    p.width = le32(b, 18);
    p.height = le32(b, 22);
    ASSERT_EQ(le16(b, 28), 4u) << "bits per pixel";
    ASSERT_EQ(le32(b, 30), 0) << "no compression";
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0) << "bottom-up rows";
    const long used = le32(b, 46);
    const long entries = used == 0 ? 16 : used;
    for (long i = 0; i < entries; ++i) {
        const std::size_t at = 14 + headerSize + 4 * i;
        out.table.push_back({static_cast<std::uint8_t>(b.at(at + 2) >> 2), static_cast<std::uint8_t>(b.at(at + 1) >> 2),
                             static_cast<std::uint8_t>(b.at(at) >> 2)});
    }
    const long stride = (p.width * 4L + 31) / 32 * 4;
    ASSERT_GE(static_cast<long>(b.size()), out.pixelOffset + stride * p.height);
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t byte = b[out.pixelOffset + (p.height - 1 - y) * stride + x / 2];
            p.pixels[y * p.width + x] = x % 2 == 0 ? byte >> 4 : byte & 15;
        }
}

// An image array of QuickBASIC's GET in SCREEN 12, as far as it holds one whole.
void decodeImageArray(const Bytes& b, Picture& out)
{
    ASSERT_GE(b.size(), 4u);
    out.width = layout::word(b, 0);
    out.height = layout::word(b, 1);
    ASSERT_GT(out.width, 0);
    ASSERT_GT(out.height, 0);
    ASSERT_GE(static_cast<long>(b.size()), layout::arrayBytes(out.width, out.height));
    out.pixels = layout::arrayPixels(b);
    EXPECT_TRUE(layout::paddingBitsClear(b)) << "the low bits past the width of each plane row are 0";
}

// "" when both hold the same indices, else where and how they differ.
std::string differences(const Picture& got, const Picture& want)
{
    if (got.width != want.width || got.height != want.height)
        return std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    std::string first;
    int count = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y) && count++ == 0)
                first = "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                        std::to_string(got.at(x, y)) + " instead of " + std::to_string(want.at(x, y));
    return count == 0 ? "" : std::to_string(count) + " pixel(s) differ, first " + first;
}

std::string levels(const std::vector<rt::Rgb6>& colours)
{
    std::string text;
    for (const rt::Rgb6& c : colours)
        text += "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    return text;
}

Picture maskOf(const Picture& p)
{
    Picture mask = p;
    for (int& c : mask.pixels) c = c == 0 ? 15 : 0;
    return mask;
}

// A deterministic scatter of the 16 standard colours, black at the top left
// corner and white at the bottom right so that neither covers everything.
Picture scatter(int width, int height)
{
    std::minstd_rand draw(static_cast<unsigned>(width * 1000 + height));
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i) p.pixels.push_back(static_cast<int>(draw() >> 7) % 16);
    p.pixels.front() = 0;
    if (p.pixels.size() > 1) p.pixels.back() = 15;
    return p;
}

void convertsToItsOwnPixelsAndMask(int width, int height)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    const std::string name = "n" + std::to_string(width) + "x" + std::to_string(height);
    const auto sprites = dir.path() / "SPRITES";
    const auto bitmapFile = sprites / ("N" + std::to_string(width) + "X" + std::to_string(height) + ".BMP");

    const Picture drawn = scatter(width, height);
    ASSERT_NO_FATAL_FAILURE(outside::writeBmp4(bitmapFile, width, height, drawn.pixels, tools::vgaPalette()));

    Bmp4 bmp;
    ASSERT_NO_FATAL_FAILURE(decodeBmp4(layout::readBytes(bitmapFile), bmp));
    ASSERT_EQ(bmp.picture.width, width);
    ASSERT_EQ(bmp.picture.height, height);
    // The program takes the pixel data right after a 16-entry colour table.
    ASSERT_EQ(bmp.pixelOffset, 118) << "ppmtobmp no longer writes what the program reads";
    ASSERT_EQ(bmp.table.size(), 16u) << "ppmtobmp no longer writes what the program reads";
    // The decoder reads back the picture drawn, through ppmtobmp's own colour order.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bmp.table[bmp.picture.at(x, y)], rt::standardPalette()[drawn.at(x, y)])
                << "pixel (" << x << "," << y << ") of the bitmap";

    auto conversion = harness::run(dir.path(), "4" + name + "{Enter}" + layout::straighteningKeys(width) + "{Enter}x");
    EXPECT_EQ(conversion->status, kKeysExhausted) << conversion->errors;
    EXPECT_EQ(conversion->host.keysLeft(), 0u);
    EXPECT_EQ(conversion->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................")
        << "back to the file list";
    const rt::Palette& registers = conversion->machine.screen().palette();
    EXPECT_EQ(levels({registers.begin(), registers.end()}), levels(bmp.table)) << "the bitmap's colours, 6 bits each";

    const long length = layout::arrayBytes(width, height);
    const Bytes spt = layout::readBytes(sprites / (name + ".spt"));
    const Bytes msk = layout::readBytes(sprites / (name + ".msk"));
    EXPECT_EQ(static_cast<long>(spt.size()), length);
    EXPECT_EQ(static_cast<long>(msk.size()), length);
    Picture sprite, mask;
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(spt, sprite));
    EXPECT_EQ(differences(sprite, bmp.picture), "") << name << ".spt";
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(msk, mask));
    EXPECT_EQ(differences(mask, maskOf(bmp.picture)), "") << name << ".msk";

    const std::vector<std::string> expectedFiles = {
        "SPRITES", "SPRITES/" + bitmapFile.filename().string(), "SPRITES/PAL.BMP", "SPRITES/" + name + ".msk",
        "SPRITES/" + name + ".spt"};
    EXPECT_EQ(dir.files(), expectedFiles);

    auto shown = harness::run(dir.path(), "1" + name + "{Enter}");
    EXPECT_EQ(shown->status, kKeysExhausted) << shown->errors;
    Picture screen{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen.pixels.push_back(shown->pixel(x, y));
    EXPECT_EQ(differences(screen, bmp.picture), "") << "the sprite viewer's picture";
}

TEST(NetpbmBitmaps, ConvertThroughTheKeysToTheirOwnPixelsAndMaskAndShowBack)
{
    if (!outside::have(outside::Writer::Ppmtobmp)) GTEST_SKIP() << "ppmtobmp (Debian package netpbm) is not installed";
    std::vector<std::pair<int, int>> sizes;
    for (int height : {1, 2, 7, 16, 33})
        for (int width = 1; width <= 40; ++width) sizes.emplace_back(width, height);
    sizes.insert(sizes.end(), {{100, 50}, {201, 120}, {255, 255}});
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        convertsToItsOwnPixelsAndMask(width, height);
    }
}

}  // namespace
