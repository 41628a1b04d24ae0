#include "colours/remap.h"

#include <algorithm>
#include <array>

namespace colours {
namespace {

// Bayer's 8x8 thresholds, 0 to 63.
constexpr std::array<std::array<std::uint8_t, 8>, 8> kBayer{{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Floyd-Steinberg within one frame, serpentine: left to right on even rows,
// right to left on odd ones; the error of a pixel goes to its opaque
// neighbours of the frame alone.
//
// A pixel takes one of the registers around its own colour (its mix,
// colours/enclosing.h), never the nearest to whatever the error asks: an
// error carried from a far colour, or piled up where no register reaches,
// would otherwise pick a far register in a flat area. The pixel aims at
// what its mix shows, plus the error, held within the light its registers
// span: what lies beyond them no pick of theirs could give back, so it is
// dropped rather than carried on to pull the next pixels away.
void diffuse(const Pixels& pixels, long left, long top, long width, long height, Registers& registers,
             std::vector<std::uint8_t>& out)
{
    // The errors waiting for this row and the next, one slot of margin each side.
    std::vector<Linear> here(static_cast<std::size_t>(width + 2)), below(static_cast<std::size_t>(width + 2));
    for (long y = 0; y < height; ++y) {
        const bool forward = y % 2 == 0;
        const long row = (top + y) * pixels.width + left;
        const auto opaque = [&](long yy, long x) {
            return yy < height && x >= 0 && x < width && !pixels.clear[static_cast<std::size_t>((top + yy) * pixels.width + left + x)];
        };
        for (long step = 0; step < width; ++step) {
            const long x = forward ? step : width - 1 - step, ahead = forward ? 1 : -1;
            const std::size_t at = static_cast<std::size_t>(row + x);
            if (pixels.clear[at]) continue;
            const Mix& mix = registers.enclosing(pixels.colours[at]);
            const Linear& e = here[static_cast<std::size_t>(x + 1)];
            Linear low{1, 1, 1}, high{0, 0, 0};
            for (int k = 0; k < mix.count; ++k) {
                const Linear& p = registers.light(mix.registers[static_cast<std::size_t>(k)]);
                low = {std::min(low.r, p.r), std::min(low.g, p.g), std::min(low.b, p.b)};
                high = {std::max(high.r, p.r), std::max(high.g, p.g), std::max(high.b, p.b)};
            }
            const Linear wanted{std::clamp(mix.light.r + e.r, low.r, high.r), std::clamp(mix.light.g + e.g, low.g, high.g),
                                std::clamp(mix.light.b + e.b, low.b, high.b)};
            int index = mix.registers[0];
            if (mix.count > 1) {
                const Lab lab = labOf(wanted);
                for (int k = 1; k < mix.count; ++k) {
                    const int other = mix.registers[static_cast<std::size_t>(k)];
                    if (squaredDistance(lab, registers.lab(other)) < squaredDistance(lab, registers.lab(index))) index = other;
                }
            }
            out[at] = static_cast<std::uint8_t>(index);
            const Linear& got = registers.light(index);
            const Linear error{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
            const auto spread = [&](std::vector<Linear>& line, long yy, long xx, float share) {
                if (!opaque(yy, xx)) return;
                Linear& slot = line[static_cast<std::size_t>(xx + 1)];
                slot.r += error.r * share, slot.g += error.g * share, slot.b += error.b * share;
            };
            spread(here, y, x + ahead, 7.0f / 16);
            spread(below, y + 1, x - ahead, 3.0f / 16);
            spread(below, y + 1, x, 5.0f / 16);
            spread(below, y + 1, x + ahead, 1.0f / 16);
        }
        std::swap(here, below);
        std::fill(below.begin(), below.end(), Linear{});
    }
}

}  // namespace

Remapped remap(const Pixels& pixels, Registers& registers, Dither dither)
{
    Remapped out;
    // `colours` and `clear` must each hold at least this many entries, since both are indexed up
    // to it.
    const auto count = static_cast<std::size_t>(pixels.width * pixels.height);
    out.indices.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Judged on the picture's own colours, before any dither, so the count is the same in all
        // three modes.
        if (pixels.clear[i] || registers.exact(pixels.colours[i]) >= 0) continue;
        if (out.missing++ == 0) out.firstMissing = static_cast<long>(i);
    }
    const long frameWidth = pixels.frameWidth > 0 ? pixels.frameWidth : pixels.width;
    const long frameHeight = pixels.frameHeight > 0 ? pixels.frameHeight : pixels.height;
    if (dither == Dither::diffusion) {
        // Frames cut short by the picture's edge are still dithered: a width of 100 in frames of
        // 32 ends with one 4 wide.
        for (long top = 0; top < pixels.height; top += frameHeight)
            for (long left = 0; left < pixels.width; left += frameWidth)
                diffuse(pixels, left, top, std::min(frameWidth, pixels.width - left),
                        std::min(frameHeight, pixels.height - top), registers, out.indices);
        return out;
    }
    if (dither == Dither::ordered) {
        for (long y = 0; y < pixels.height; ++y)
            for (long x = 0; x < pixels.width; ++x) {
                const auto at = static_cast<std::size_t>(y * pixels.width + x);
                if (pixels.clear[at]) continue;
                // The pattern starts again at each frame's corner.
                const int threshold = kBayer[static_cast<std::size_t>(y % frameHeight % 8)][static_cast<std::size_t>(x % frameWidth % 8)];
                out.indices[at] = static_cast<std::uint8_t>(registers.ordered(pixels.colours[at], threshold));
            }
        return out;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!pixels.clear[i]) out.indices[i] = static_cast<std::uint8_t>(registers.nearest(pixels.colours[i]));
    return out;
}

}  // namespace colours
