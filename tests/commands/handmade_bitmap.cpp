/*
 * Turns a description of a bitmap into the bytes of its file. A picture is packed into padded
 * rows, joined to the standard colours in a Handmade, which a test may then alter, and bytesOf
 * lays out headers, table, gap and pixels in that order. The RLE4 picture and its stream state the
 * same pixels by hand, so a change to one needs the same change to the other.
 */
#include "handmade_bitmap.h"

namespace bmpfile {

// at() throws outside the buffer, so b must already be long enough for the field; put32 gets the
// same check through its two calls.
void put16(Bytes& b, std::size_t at, unsigned v)
{
    b.at(at) = v & 0xFF;
    b.at(at + 1) = v >> 8 & 0xFF;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

Bytes bytesOf(const Handmade& h)
{
    const bool os2 = h.infoSize == 12;
    const std::size_t entry = os2 ? 3 : 4;
    // With a 40-byte information header and 16 colours of 4 bytes, the pixels start at 14 + 40 +
    // 64 = 118.
    const std::size_t offset = 14 + h.infoSize + entry * h.table.size() + h.gap;
    Bytes b(offset, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, static_cast<std::uint32_t>(h.infoSize));
    if (os2) {
        put16(b, 18, h.width), put16(b, 20, h.height), put16(b, 22, 1), put16(b, 24, 4);
    } else {
        put32(b, 18, h.width), put32(b, 22, static_cast<std::uint32_t>(h.height)), put16(b, 26, 1), put16(b, 28, 4);
        put32(b, 30, h.compression), put32(b, 34, static_cast<std::uint32_t>(h.pixels.size()));
        put32(b, 46, static_cast<std::uint32_t>(h.coloursUsed));
    }
    for (std::size_t i = 0; i < h.table.size(); ++i) {
        const std::size_t at = 14 + h.infoSize + entry * i;
        b[at] = h.table[i].b, b[at + 1] = h.table[i].g, b[at + 2] = h.table[i].r;
    }
    b.insert(b.end(), h.pixels.begin(), h.pixels.end());
    // Filled in last, since the size is known only once the pixels are appended.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

Bytes packedRows(const fixtures::Picture& picture, bool topDown)
{
    // Rounds up to whole 32-bit words: 9 pixels are 36 bits, and (36 + 31) / 32 * 4 gives 8 bytes.
    const std::size_t rowBytes = (picture.width * 4 + 31) / 32 * 4;
    Bytes rows;
    for (int i = 0; i < picture.height; ++i) {
        const int y = topDown ? i : picture.height - 1 - i;
        Bytes row(rowBytes, 0);
        for (int x = 0; x < picture.width; ++x) row[x / 2] |= picture.at(x, y) << (x % 2 == 0 ? 4 : 0);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

std::vector<Rgb8> vgaTable()
{
    std::vector<Rgb8> table;
    for (const auto& c : tools::vgaPalette()) table.push_back({c.r, c.g, c.b});
    return table;
}

Handmade uncompressed(const fixtures::Picture& picture, long infoSize)
{
    return {infoSize, picture.width, picture.height, vgaTable(), 0, 0, packedRows(picture)};
}

fixtures::Picture rlePicture()
{
    return {9, 3, {0, 0, 0, 0, 0, 0, 0, 0xC, 0xD,  //
                   7, 8, 9, 0xA, 0xB, 0, 0, 0, 0,  //
                   1, 2, 1, 2, 1, 3, 4, 5, 6}};
}
const Bytes kRleStream{
    0x05, 0x12, 0x00, 0x03, 0x34, 0x50, 0x01, 0x60, 0x00, 0x00,  // bottom row, then a line end
    0x00, 0x05, 0x78, 0x9A, 0xB0, 0x00,                          // 5 literal pixels: 3 bytes and a pad
    0x00, 0x02, 0x02, 0x01,                                      // 2 right, 1 up
    0x02, 0xCD, 0x00, 0x01};                                     // two pixels, the end

}  // namespace bmpfile
