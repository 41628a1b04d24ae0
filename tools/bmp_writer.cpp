/*
 * Builds uncompressed BMP files in memory and writes byte vectors to disk. The public builders
 * check their input and describe each pixel through a small function; encode asks it for one value
 * at a time and lays out the headers, the colour table and the padded rows. Callers think in rows
 * from the top down, and only encode knows that the file stores them from the bottom up. No state
 * is kept between calls, and bad dimensions, sizes or depths end in an exception before any bytes
 * are returned.
 */
#include "bmp_writer.h"

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

// File header, then info header; the colour table, if there is one, starts right after them.
constexpr uint32_t kHeadersSize = 14 + 40;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dpi, what paint programs of the era wrote

// BMP numbers are little-endian whatever the machine: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// For indexed depths `sample` gives the colour index; at 24 bits it gives 0xRRGGBB.
std::vector<uint8_t> encode(int width, int height, int bpp, const std::vector<Bgr>& table,
                            const std::function<uint32_t(int x, int y)>& sample) {
    // Refused before the casts to unsigned below, where a negative size would turn into a huge
    // one.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("dimensions BMP invalides : " + std::to_string(width) + "x" +
                                    std::to_string(height));
    // Rows are padded to a multiple of 4 bytes: 23 pixels at 4 bits are 92 bits, (92 + 31) / 32 =
    // 3 words, so 12 bytes.
    const uint32_t stride = (static_cast<uint32_t>(width) * bpp + 31) / 32 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    // A table entry takes 4 bytes: with 16 colours the pixels start at 54 + 64 = 118, with no
    // table at 54.
    const uint32_t offset = kHeadersSize + 4 * static_cast<uint32_t>(table.size());

    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0);  // reserved
    put32(out, offset);

    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
    // The number of planes, which the format fixes at 1.
    put16(out, 1);
    put16(out, static_cast<uint16_t>(bpp));
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    // 0 means "all 2^bpp", which is what readers assume for 1 and 8 bits anyway.
    const uint32_t coloursUsed = bpp == 4 ? 16 : 0;
    put32(out, coloursUsed);
    put32(out, 0);  // all colours important

    for (const Bgr& c : table) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    for (int y = height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        // The zeros serve as row padding and as the blank bytes into which the narrower depths OR
        // their pixels.
        out.resize(rowStart + stride, 0);
        uint8_t* row = out.data() + rowStart;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = sample(x, y);
            if (bpp == 24) {
                // The low byte of 0xRRGGBB is blue, which the file wants first.
                row[3 * x] = static_cast<uint8_t>(v);
                row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
            } else {
                // Leftmost pixel in the most significant bits of its byte.
                const int bit = x * bpp;
                // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0, sharing byte 0. The index
                // must fit in bpp bits, or its upper bits would spill into the pixel on its left.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - bpp - bit % 8));
            }
        }
    }
    return out;
}

// Spreads 0-63 over the full 0-255 by repeating the top two bits at the bottom: 21 gives 85, 42
// gives 170 and 63 gives 255, where a plain shift would stop at 252.
uint8_t level8(int vgaLevel) {
    return static_cast<uint8_t>(vgaLevel << 2 | vgaLevel >> 4);
}

}  // namespace

std::array<Bgr, 16> vgaPalette() {
    // (red, green, blue) in 6-bit VGA levels, indices 0-15.
    static constexpr int kLevels[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    std::array<Bgr, 16> palette{};
    // The levels are listed red first but Bgr starts with blue, hence the reversed indices: entry
    // 6, {42, 21, 0}, becomes b = 0, g = 85, r = 170.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {level8(kLevels[i][2]), level8(kLevels[i][1]), level8(kLevels[i][0])};
    return palette;
}

std::vector<uint8_t> bmp4(int width, int height, const std::vector<uint8_t>& pixels,
                          const std::array<Bgr, 16>& palette) {
    // The signs are checked first, so that the product compares real sizes; the lambda below then
    // stays inside pixels for each x and y encode asks for.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("bmp4 : " + std::to_string(pixels.size()) +
                                    " pixels pour une image " + std::to_string(width) + "x" +
                                    std::to_string(height));
    // encode packs two pixels a byte without masking, so a value above 15 could alter its
    // neighbour.
    for (uint8_t p : pixels)
        if (p > 15) throw std::invalid_argument("bmp4 : couleur " + std::to_string(p) + " hors de 0-15");
    return encode(width, height, 4, std::vector<Bgr>(palette.begin(), palette.end()),
                  [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; });
}

std::vector<uint8_t> bmp24(int width, int height, const std::vector<Bgr>& pixels) {
    // A negative dimension counts as 0 here, so an empty vector passes this test; encode then
    // refuses the dimensions.
    if (pixels.size() != static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0))
        throw std::invalid_argument("bmp24 : " + std::to_string(pixels.size()) + " pixels pour une image " +
                                    std::to_string(width) + "x" + std::to_string(height));
    return encode(width, height, 24, {}, [&](int x, int y) {
        const Bgr& c = pixels[static_cast<size_t>(y) * width + x];
        return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    });
}

std::vector<uint8_t> bmpOtherDepth(int width, int height, int bitsPerPixel) {
    const auto checker = [](int x, int y) { return static_cast<uint32_t>((x + y) & 1); };
    switch (bitsPerPixel) {
        case 1:
            return encode(width, height, 1, {{0, 0, 0}, {255, 255, 255}}, checker);
        case 8: {
            std::vector<Bgr> grey(256);
            // Index and brightness are the same number, so the indices 0 and 255 used below are
            // black and white.
            for (int i = 0; i < 256; ++i) grey[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
            return encode(width, height, 8, grey,
                          [&](int x, int y) { return checker(x, y) * 255; });
        }
        case 24:
            return encode(width, height, 24, {},
                          [&](int x, int y) { return checker(x, y) * 0xFFFFFFu; });
        // 4 bits lands here too: bmp4 is the way to make those.
        default:
            throw std::invalid_argument("bmpOtherDepth : profondeur " +
                                        std::to_string(bitsPerPixel) + " non prise en charge");
    }
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("impossible de créer " + path.string());
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that point shows only in a test made
    // after it.
    file.close();
    if (!file) throw std::runtime_error("écriture incomplète de " + path.string());
}

}  // namespace tools
