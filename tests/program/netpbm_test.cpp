// Bitmaps written by an outside tool, netpbm's ppmtobmp, converted through the
// keys a user presses: the sprite and mask files hold the bitmap's own pixels
// and their mask, and the sprite viewer draws the same picture back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "runtime/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour indices, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    int at(int x, int y) const { return pixels[y * width + x]; }
};

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned word(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
long dword(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(word(b, at) | word(b, at + 2) << 16); }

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
    out.pixelOffset = dword(b, 10);
    const long headerSize = dword(b, 14);
    Picture& p = out.picture;
    p.width = dword(b, 18);
    p.height = dword(b, 22);
    ASSERT_EQ(word(b, 28), 4u) << "bits per pixel";
    ASSERT_EQ(dword(b, 30), 0) << "no compression";
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0) << "bottom-up rows";
    const long used = dword(b, 46);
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

// An image array of QuickBASIC's GET in SCREEN 12, read from its layout: word 0
// the width, word 1 the height, then for each pixel row from the top four plane
// rows (planes 0 to 3, plane p holding bit p of each colour) of INT((W+7)/8)
// bytes, the leftmost pixel in the most significant bit.
void decodeImageArray(const Bytes& b, Picture& out)
{
    int unusedBitsSet = 0;
    ASSERT_GE(b.size(), 4u);
    out.width = static_cast<std::int16_t>(word(b, 0));
    out.height = static_cast<std::int16_t>(word(b, 2));
    ASSERT_GT(out.width, 0);
    ASSERT_GT(out.height, 0);
    const int rowBytes = (out.width + 7) / 8;
    ASSERT_GE(b.size(), 4u + 4u * out.height * rowBytes);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            const std::size_t row = 4 + (static_cast<std::size_t>(y) * 4 + plane) * rowBytes;
            for (int x = 0; x < out.width; ++x)
                if (b[row + x / 8] >> (7 - x % 8) & 1) out.pixels[y * out.width + x] |= 1 << plane;
            for (int x = out.width; x < rowBytes * 8; ++x) unusedBitsSet += b[row + x / 8] >> (7 - x % 8) & 1;
        }
    EXPECT_EQ(unusedBitsSet, 0) << "the low bits past the width of each plane row are 0";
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

void writePpm(const std::filesystem::path& path, const Picture& p)
{
    const rt::Palette vga = rt::standardPalette();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << ' ' << p.height << "\n255\n";
    for (int c : p.pixels)
        out << rt::to8bit(vga[c].r) << rt::to8bit(vga[c].g) << rt::to8bit(vga[c].b);
}

bool haveNetpbm() { return std::system("command -v ppmtobmp >/dev/null 2>&1") == 0; }

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The straightening keys: the drawn width goes from W to 8k-2 or 8k-1, the
// nearer, where a screen row takes the 4k bytes of a bitmap row.
std::string straighteningKeys(int width)
{
    const int k = (width + 7) / 8;
    if (width == 8 * k) return "{Left}";
    if (width >= 8 * k - 2) return "";
    return "{Right*" + std::to_string(8 * k - 2 - width) + "}";
}

void convertsToItsOwnPixelsAndMask(int width, int height)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    const std::string name = "n" + std::to_string(width) + "x" + std::to_string(height);
    const auto sprites = dir.path() / "SPRITES";
    const auto bitmapFile = sprites / ("N" + std::to_string(width) + "X" + std::to_string(height) + ".BMP");

    const Picture drawn = scatter(width, height);
    writePpm(dir.path() / "in.ppm", drawn);
    ASSERT_EQ(std::system(("ppmtobmp -bpp 4 " + quoted(dir.path() / "in.ppm") + " > " + quoted(bitmapFile) +
                           " 2>/dev/null").c_str()),
              0);

    Bmp4 bmp;
    ASSERT_NO_FATAL_FAILURE(decodeBmp4(readFile(bitmapFile), bmp));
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

    auto conversion = harness::run(dir.path(), "4" + name + "{Enter}" + straighteningKeys(width) + "{Enter}x");
    EXPECT_EQ(conversion->status, kKeysExhausted) << conversion->errors;
    EXPECT_EQ(conversion->host.keysLeft(), 0u);
    EXPECT_EQ(conversion->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................")
        << "back to the file list";
    const rt::Palette& registers = conversion->machine.screen().palette();
    EXPECT_EQ(levels({registers.begin(), registers.end()}), levels(bmp.table)) << "the bitmap's colours, 6 bits each";

    const std::size_t length = 4 + 4 * static_cast<std::size_t>(height) * ((width + 7) / 8);
    const Bytes spt = readFile(sprites / (name + ".spt"));
    const Bytes msk = readFile(sprites / (name + ".msk"));
    EXPECT_EQ(spt.size(), length);
    EXPECT_EQ(msk.size(), length);
    Picture sprite, mask;
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(spt, sprite));
    EXPECT_EQ(differences(sprite, bmp.picture), "") << name << ".spt";
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(msk, mask));
    EXPECT_EQ(differences(mask, maskOf(bmp.picture)), "") << name << ".msk";

    const std::vector<std::string> expectedFiles = {
        "SPRITES", "SPRITES/" + bitmapFile.filename().string(), "SPRITES/PAL.BMP", "SPRITES/" + name + ".msk",
        "SPRITES/" + name + ".spt", "in.ppm"};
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
    if (!haveNetpbm()) GTEST_SKIP() << "ppmtobmp (Debian package netpbm) is not installed";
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
