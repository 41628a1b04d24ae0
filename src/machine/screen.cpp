/*
 * Keeps the picture as one row-major array of colour indices beside its palette, and raises the
 * version with each change. line and box draw through pset, which drops pixels off the screen;
 * fillBox and scrollUp write the array directly, so they must limit their ranges themselves.
 */
#include "machine/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rt {

Palette standardPalette()
{
    return {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}

std::uint8_t to8bit(std::uint8_t level6)
{
    level6 &= 63;
    // Copying the top two bits into the free low ones spreads 0-63 over the full 0-255: 42 gives
    // 168 + 2 = 170, and 63 gives 252 + 3 = 255.
    return static_cast<std::uint8_t>((level6 << 2) | (level6 >> 4));
}

Screen::Screen() : palette_(standardPalette()) {}

void Screen::setRegister(int index, Rgb6 colour)
{
    palette_[index & 15] = {static_cast<std::uint8_t>(colour.r & 63),
                            static_cast<std::uint8_t>(colour.g & 63),
                            static_cast<std::uint8_t>(colour.b & 63)};
    touch();
}

void Screen::clear()
{
    pixels_.fill(0);
    touch();
}

void Screen::pset(int x, int y, int colour)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    pixels_[y * kWidth + x] = static_cast<std::uint8_t>(colour & 15);
    touch();
}

int Screen::point(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return -1;
    return at(x, y);
}

void Screen::line(int x1, int y1, int x2, int y2, int colour)
{
    // Bresenham, so that diagonal lines look as they did; the system itself
    // draws only horizontal and vertical ones.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // err weighs the two axes, so one pass may step along both. From (0,0) to (2,1) it starts at 1
    // and the pixels are (0,0), (1,1), (2,1).
    int err = dx + dy;
    for (;;) {
        pset(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void Screen::box(int x1, int y1, int x2, int y2, int colour)
{
    line(x1, y1, x2, y1, colour);
    line(x1, y2, x2, y2, colour);
    line(x1, y1, x1, y2, colour);
    line(x2, y1, x2, y2, colour);
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int colour)
{
    // Corners may come in either order. A box wholly off the screen, such as x 700 to 800, gives
    // left 700 and right 639, and the loop draws nothing.
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kWidth - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kHeight - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pixels_[y * kWidth + x] = static_cast<std::uint8_t>(colour & 15);
    touch();
}

void Screen::scrollUp(int rows)
{
    rows = std::clamp(rows, 0, kHeight);
    // The two ranges may overlap, which memmove allows and memcpy does not.
    std::memmove(pixels_.data(), pixels_.data() + rows * kWidth, (kHeight - rows) * kWidth);
    std::memset(pixels_.data() + (kHeight - rows) * kWidth, 0, rows * kWidth);
    touch();
}

}  // namespace rt
