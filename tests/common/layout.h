// Test-side readers of the two file formats (the image array, and the BMP
// header fields), and the viewer keys that bring a bitmap to the array's row
// width: written from their definitions, independent of the program's own code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace layout {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian unsigned fields at a byte offset, as a BMP file's headers hold them.
inline unsigned le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes.at(at) | bytes.at(at + 1) << 8;
}
inline long le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(le16(bytes, at) | le16(bytes, at + 2) << 16);
}

// Word `index` of an image array, a signed INT.
inline int word(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    return static_cast<std::int16_t>(le16(bytes, 2 * index));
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

// Every pixel's colour, top row first.
inline std::vector<int> arrayPixels(const std::vector<std::uint8_t>& bytes)
{
    const int width = word(bytes, 0), height = word(bytes, 1);
    std::vector<int> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) colours.push_back(arrayPixel(bytes, x, y));
    return colours;
}

inline long arrayBytes(int width, int height) { return 4 + 4L * height * ((width + 7) / 8); }

// Image array `k` of a file of image arrays of `width` x `height`, back to back.
inline std::vector<std::uint8_t> arrayAt(const std::vector<std::uint8_t>& file, int width, int height, int k)
{
    const long bytes = arrayBytes(width, height);
    return {file.begin() + k * bytes, file.begin() + (k + 1) * bytes};
}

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

// The keys a user presses in the viewer to straighten a bitmap of `width`: the
// drawn width goes from W to the nearer of 8k-2 and 8k-1, k = INT((W+7)/8),
// where a screen row takes the 4k bytes of a bitmap row.
inline std::string straighteningKeys(int width)
{
    const int k = (width + 7) / 8;
    if (width == 8 * k) return "{Left}";
    if (width >= 8 * k - 2) return "";
    return "{Right*" + std::to_string(8 * k - 2 - width) + "}";
}

}  // namespace layout
