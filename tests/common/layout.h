// Test-side readers of the two file formats, written from their definitions
// and independent of the program's own code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace layout {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int word(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    return static_cast<std::int16_t>(bytes.at(2 * index) | (bytes.at(2 * index + 1) << 8));
}

// QuickBASIC's SCREEN 12 image array: words 0 and 1 the width and height; then
// for each pixel row from the top four plane rows (planes 0 to 3, plane p bit p
// of the colour), each INT((W+7)/8) bytes, leftmost pixel in the top bit.
inline int arrayPixel(const std::vector<std::uint8_t>& bytes, int x, int y)
{
    const int width = word(bytes, 0), rowBytes = (width + 7) / 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const std::size_t at = 4 + (static_cast<std::size_t>(y) * 4 + plane) * rowBytes + x / 8;
        if (bytes.at(at) & (0x80 >> (x % 8))) colour |= 1 << plane;
    }
    return colour;
}

inline long arrayBytes(int width, int height) { return 4 + 4L * height * ((width + 7) / 8); }

// The unused low bits of every plane row are 0.
inline bool paddingBitsClear(const std::vector<std::uint8_t>& bytes)
{
    const int width = word(bytes, 0), height = word(bytes, 1), rowBytes = (width + 7) / 8;
    if (width % 8 == 0) return true;
    const std::uint8_t unused = static_cast<std::uint8_t>(0xFF >> (width % 8));
    for (int row = 0; row < 4 * height; ++row)
        if (bytes.at(4 + static_cast<std::size_t>(row) * rowBytes + rowBytes - 1) & unused) return false;
    return true;
}

}  // namespace layout
