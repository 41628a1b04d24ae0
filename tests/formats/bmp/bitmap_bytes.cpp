/*
 * Assembles BMP files in memory and hands them to the reader under test. bitmap lays out headers,
 * masks, colour table and pixels, and the RLE builders go through it with a grey table. Pixel
 * bytes are appended as given, so a test can pass too few, or a compressed stream. read then runs
 * the reader on the result, and colourAt looks up one pixel of the decoded picture.
 */
#include "bitmap_bytes.h"

#include <algorithm>

#include "formats/byte_source.h"

namespace bmpbytes {

void put16(std::string& b, std::size_t at, unsigned v)
{
    b.at(at) = static_cast<char>(v & 0xFF);
    b.at(at + 1) = static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

std::string bitmap(const Layout& l)
{
    const std::size_t afterInfo = 14 + l.infoSize;
    // With a 40-byte header and three masks this is max(54, 66) = 66; with 124 bytes it is 138,
    // the masks lying inside. It is never under 54, so the fixed fields below fit.
    const std::size_t masksEnd = std::max(afterInfo, 54 + 4 * l.masks.size());
    const std::size_t offset = masksEnd + 4 * l.table.size();
    std::string b(offset, '\0');
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, static_cast<std::uint32_t>(l.infoSize));
    put32(b, 18, static_cast<std::uint32_t>(l.width)), put32(b, 22, static_cast<std::uint32_t>(l.height));
    put16(b, 26, 1), put16(b, 28, static_cast<unsigned>(l.bits));
    put32(b, 30, l.compression), put32(b, 34, static_cast<std::uint32_t>(l.pixels.size()));
    put32(b, 46, static_cast<std::uint32_t>(l.coloursUsed));
    for (std::size_t i = 0; i < l.masks.size(); ++i) put32(b, 54 + 4 * i, l.masks[i]);
    for (std::size_t i = 0; i < l.table.size(); ++i) {
        const std::size_t at = masksEnd + 4 * i;
        b[at] = static_cast<char>(l.table[i].blue), b[at + 1] = static_cast<char>(l.table[i].green);
        b[at + 2] = static_cast<char>(l.table[i].red);
    }
    b += l.pixels;
    // The size counts the pixels too, so it is written after they are appended.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

std::vector<formats::BmpColour> greys(int count)
{
    std::vector<formats::BmpColour> table;
    for (int i = 0; i < count; ++i) {
        // Sixteen greys step by 255 / 15 = 17. count must be at least 2, as the divisor is count -
        // 1.
        const auto v = static_cast<std::uint8_t>(255 * i / (count - 1));
        table.push_back({v, v, v});
    }
    return table;
}

std::string rleFile(int width, int height, const std::string& stream)
{
    return bitmap(
        {.width = width, .height = height, .bits = 4, .compression = 2, .table = greys(16), .pixels = stream});
}

// The same at 8 bits, RLE8, 256 greys.
std::string rle8File(int width, int height, const std::string& stream)
{
    return bitmap(
        {.width = width, .height = height, .bits = 8, .compression = 1, .table = greys(256), .pixels = stream});
}

formats::Bmp read(const std::string& file, const formats::BmpLimits& limits)
{
    return formats::readBmp(formats::memorySource(file), limits);
}

Rgba colourAt(const formats::Picture& p, long x, long y)
{
    const auto at = static_cast<std::size_t>(y * p.width + x);
    return p.indexed ? p.table.at(p.indices.at(at)) : p.colours.at(at);
}

std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

}  // namespace bmpbytes
