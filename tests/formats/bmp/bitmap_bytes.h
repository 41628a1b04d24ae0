// Bitmaps as bytes in memory, put together from the format's definition, and
// what the reader makes of them: for the tests of the reader and of its RLE
// streams.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/bmp/reader.h"

namespace bmpbytes {

using formats::Rgba;

// What the viewer takes: the screen, and the pixel bytes of a 16-bit count.
inline const formats::BmpLimits kScreen{640, 480, 32767};

// Little-endian fields at a byte offset.
void put16(std::string& b, std::size_t at, unsigned v);
void put32(std::string& b, std::size_t at, std::uint32_t v);

// A bitmap put together from the format's definition: the headers, then the
// masks a 40-byte header keeps after it, the colour table and the pixels.
struct Layout {
    long infoSize = 40;
    long width = 0, height = 0;
    int bits = 0;
    std::uint32_t compression = 0;
    long coloursUsed = 0;  // bytes 46-49
    std::vector<std::uint32_t> masks = {};  // at 54, inside the header from 52 bytes on
    std::vector<formats::BmpColour> table = {};
    std::string pixels = {};
};

std::string bitmap(const Layout& l);

// `count` greys, black to white.
std::vector<formats::BmpColour> greys(int count);

// A 40-byte header, 16 grey colours and the RLE4 stream given.
std::string rleFile(int width, int height, const std::string& stream);

// The same at 8 bits, RLE8, 256 greys.
std::string rle8File(int width, int height, const std::string& stream);

formats::Bmp read(const std::string& file, const formats::BmpLimits& limits = kScreen);

// Pixel (x, y) from the top, through the table for an indexed picture.
Rgba colourAt(const formats::Picture& p, long x, long y);

std::string bytes(std::initializer_list<int> values);

}  // namespace bmpbytes
