#pragma once

// Uncompressed Windows BMP files (BITMAPFILEHEADER + BITMAPINFOHEADER), for the
// sample sprites and for test fixtures.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

struct Bgr {
    uint8_t b, g, r;
};

// The 16 colours of SCREEN 12 after reset; each 8-bit component carries the
// 6-bit VGA level in its high bits.
std::array<Bgr, 16> vgaPalette();

// 4 bits per pixel with a 16-entry colour table. `pixels` is row-major, top
// row first, one value 0-15 per pixel. Throws std::invalid_argument on bad input.
std::vector<uint8_t> bmp4(int width, int height, const std::vector<uint8_t>& pixels,
                          const std::array<Bgr, 16>& palette);

// 24 bits per pixel: `pixels` row-major, top row first. Throws std::invalid_argument.
std::vector<uint8_t> bmp24(int width, int height, const std::vector<Bgr>& pixels);

// A valid file at 1, 8 or 24 bits per pixel with a simple checkerboard, for
// exercising the refusal of depths other than 4. Throws std::invalid_argument.
std::vector<uint8_t> bmpOtherDepth(int width, int height, int bitsPerPixel);

// Throws std::runtime_error when the file cannot be written completely.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace tools
