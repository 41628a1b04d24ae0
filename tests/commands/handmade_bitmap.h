// Bitmap files put together byte by byte from the format's definition, in the
// layouts editors write, for the tests of convert and info on them.
#pragma once

#include <cstdint>
#include <vector>

#include "fixtures.h"
#include "png_reader.h"

namespace bmpfile {

using Bytes = std::vector<std::uint8_t>;
using testpng::Rgb8;

// A bitmap file put together byte by byte, from the format's definition.
struct Handmade {
    long infoSize = 40;
    int width = 0, height = 0;  // a negative height stores the rows top-down
    std::vector<Rgb8> table;
    long coloursUsed = 0;  // bytes 46-49
    std::uint32_t compression = 0;
    Bytes pixels;  // the pixel data as stored
    long gap = 0;  // bytes between the colour table and the pixels
};

// Little-endian fields at a byte offset.
void put16(Bytes& b, std::size_t at, unsigned v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);

Bytes bytesOf(const Handmade& h);

// Uncompressed 4-bit rows: two pixels a byte, the left one high, each row
// padded to whole 32-bit words, the bottom row first unless `topDown`.
Bytes packedRows(const fixtures::Picture& picture, bool topDown = false);

// The standard colours as a colour table.
std::vector<Rgb8> vgaTable();

// `picture` in uncompressed rows, in the standard colours, after an
// information header of `infoSize` bytes.
Handmade uncompressed(const fixtures::Picture& picture, long infoSize = 40);

// 9x3 in RLE4, bottom row first: a run of two alternating colours, literal
// runs with and without their padding byte, line ends, a move and the end mark.
// The pixels the move passes over are 0.
fixtures::Picture rlePicture();
extern const Bytes kRleStream;

}  // namespace bmpfile
