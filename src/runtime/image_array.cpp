/*
 * Copies a screen rectangle into an array of 16-bit words and draws such an array back, pixel by
 * pixel. The array starts with the width and the height, then holds each row as four runs of
 * bytes, one per bit of the colour. getImage and imagePixel both find their bytes through
 * planeByte, so one formula fixes the layout for writing and reading; putImage builds on
 * imagePixel.
 */
#include "runtime/image_array.h"

#include <algorithm>
#include <string>

#include "runtime/failure.h"

namespace rt {
namespace {

// Bytes are numbered low half first: byte 4 is the low half of word 2, byte 5 its high half.
std::uint8_t byteAt(const IntArray& array, long k)
{
    const auto word = static_cast<std::uint16_t>(array.wordOr0(static_cast<std::size_t>(k / 2)));
    return static_cast<std::uint8_t>(k % 2 == 0 ? word & 0xFF : word >> 8);
}

void setByte(IntArray& array, long k, std::uint8_t value)
{
    auto& word = array[static_cast<int>(k / 2)];
    auto w = static_cast<std::uint16_t>(word);
    w = k % 2 == 0 ? static_cast<std::uint16_t>((w & 0xFF00) | value)
                   : static_cast<std::uint16_t>((w & 0x00FF) | (value << 8));
    word = static_cast<std::int16_t>(w);
}

// Offset of the byte that holds bit 7 - x%8 of plane `plane` for pixel (x, y).
long planeByte(int width, int x, int y, int plane)
{
    const int rowBytes = planeRowBytes(width);
    // For width 10 a plane's row takes 2 bytes, so pixel (9, 1) in plane 2 is in byte 4 + (1 * 4 +
    // 2) * 2 + 1 = 17, under mask 0x80 >> 1.
    return 4 + (static_cast<long>(y) * 4 + plane) * rowBytes + x / 8;
}

}  // namespace

int planeRowBytes(int width) { return (width + 7) / 8; }

long imageArrayBytes(int width, int height) { return 4 + 4L * height * planeRowBytes(width); }

// 10x3 takes 4 + 4 * 3 * 2 = 28 bytes, so 14 words. The byte count is a multiple of 4, so halving
// it loses nothing.
long imageArrayWords(int width, int height) { return imageArrayBytes(width, height) / 2; }

void getImage(const Screen& screen, int x1, int y1, int x2, int y2, IntArray& array)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 < 0 || y1 < 0 || x2 >= kWidth || y2 >= kHeight)
        throw ServiceFailure("Capture d'image hors de l'écran");
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    if (imageArrayWords(width, height) > static_cast<long>(array.size()))
        throw ServiceFailure("Tableau trop petit pour la capture d'une image de " + std::to_string(width) +
                             "x" + std::to_string(height));
    array[0] = static_cast<std::int16_t>(width);
    array[1] = static_cast<std::int16_t>(height);
    const long end = imageArrayBytes(width, height);
    // The loop below only sets bits, so old ones must go first; the unused bits at the end of a
    // row stay 0 too.
    for (long k = 4; k < end; ++k) setByte(array, k, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = screen.at(x1 + x, y1 + y);
            for (int plane = 0; plane < 4; ++plane)
                if (colour & (1 << plane)) {
                    const long k = planeByte(width, x, y, plane);
                    setByte(array, k, static_cast<std::uint8_t>(byteAt(array, k) | (0x80 >> (x % 8))));
                }
        }
}

int imagePixel(const IntArray& array, int x, int y)
{
    const int width = array.wordOr0(0);
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane)
        if (byteAt(array, planeByte(width, x, y, plane)) & (0x80 >> (x % 8))) colour |= 1 << plane;
    return colour;
}

void putImage(Screen& screen, int x, int y, const IntArray& array, PutMode mode)
{
    const int width = array.wordOr0(0), height = array.wordOr0(1);
    // Only the part on the screen is visited, so a huge header costs nothing.
    const int firstRow = std::max(0, -y), endRow = std::min(height, kHeight - y);
    // With x = -3 the columns start at 3; with x = 630 on the 640-wide screen at most 10 are
    // drawn.
    const int firstCol = std::max(0, -x), endCol = std::min(width, kWidth - x);
    for (int row = firstRow; row < endRow; ++row) {
        for (int col = firstCol; col < endCol; ++col) {
            const int c = imagePixel(array, col, row);
            const int old = screen.at(x + col, y + row);
            int colour = c;
            switch (mode) {
            case PutMode::Pset: break;
            case PutMode::Preset: colour = 15 - c; break;
            // Put down before an Or, a mask pixel of 15 keeps the background and one of 0 clears
            // it to receive the sprite's colour.
            case PutMode::And: colour = old & c; break;
            case PutMode::Or: colour = old | c; break;
            case PutMode::Xor: colour = old ^ c; break;
            }
            screen.pset(x + col, y + row, colour);
        }
    }
}

}  // namespace rt
