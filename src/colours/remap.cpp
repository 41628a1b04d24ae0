#include "colours/remap.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// How much a pattern of two registers weighs against its error: the mix of
// two far colours shows as a pattern, not as their mean.
constexpr float kPatternWeight = 0.25f;

Linear mix(const Linear& p, const Linear& q, float r)
{
    return {p.r + r * (q.r - p.r), p.g + r * (q.g - p.g), p.b + r * (q.b - p.b)};
}

// The ordered dither's plan for a colour: its nearest register, another, and
// the share of the other (in 64ths) whose light mixed with the first's comes
// nearest to the colour.
class Plans {
public:
    explicit Plans(Registers& registers) : registers_(registers), plans_(1 << 18, kUnknown)
    {
        for (int i = 0; i < 16; ++i) light_[static_cast<std::size_t>(i)] = linearOf(registers.palette()[static_cast<std::size_t>(i)]);
    }

    int at(rt::Rgb6 colour, int threshold)
    {
        std::uint32_t& plan = plans_[keyOf(colour)];
        if (plan == kUnknown) plan = make(colour);
        return threshold < static_cast<int>(plan >> 16) ? static_cast<int>(plan >> 8 & 0xFF) : static_cast<int>(plan & 0xFF);
    }

private:
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

    std::uint32_t make(rt::Rgb6 colour)
    {
        const int first = registers_.nearest(colour);
        if (registers_.exact(colour) >= 0) return static_cast<std::uint32_t>(first);
        const Linear c = linearOf(colour);
        const Lab lab = labOf(colour);
        const Linear& p = light_[static_cast<std::size_t>(first)];
        float best = squaredDistance(lab, registers_.lab(first));
        std::uint32_t plan = static_cast<std::uint32_t>(first);
        for (int other = 0; other < 16; ++other) {
            const Linear& q = light_[static_cast<std::size_t>(other)];
            const float dr = q.r - p.r, dg = q.g - p.g, db = q.b - p.b, length = dr * dr + dg * dg + db * db;
            if (length == 0) continue;
            const float along = ((c.r - p.r) * dr + (c.g - p.g) * dg + (c.b - p.b) * db) / length;
            const int share = static_cast<int>(std::lround(std::clamp(along, 0.0f, 1.0f) * 64));
            if (share == 0 || share == 64) continue;
            const float r = share / 64.0f;
            const float score = squaredDistance(lab, labOf(mix(p, q, r))) +
                                kPatternWeight * r * (1 - r) * squaredDistance(registers_.lab(first), registers_.lab(other));
            if (score < best)
                best = score, plan = static_cast<std::uint32_t>(share) << 16 | static_cast<std::uint32_t>(other) << 8 |
                                     static_cast<std::uint32_t>(first);
        }
        return plan;
    }

    Registers& registers_;
    std::array<Linear, 16> light_;
    std::vector<std::uint32_t> plans_;
};

// Floyd-Steinberg within one frame, serpentine: left to right on even rows,
// right to left on odd ones; the error of a pixel goes to its opaque
// neighbours of the frame alone.
void diffuse(const Pixels& pixels, long left, long top, long width, long height, Registers& registers,
             std::vector<std::uint8_t>& out)
{
    std::array<Linear, 16> light;
    for (int i = 0; i < 16; ++i) light[static_cast<std::size_t>(i)] = linearOf(registers.palette()[static_cast<std::size_t>(i)]);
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
            const Linear c = linearOf(pixels.colours[at]);
            const Linear& e = here[static_cast<std::size_t>(x + 1)];
            const Linear wanted{std::clamp(c.r + e.r, 0.0f, 1.0f), std::clamp(c.g + e.g, 0.0f, 1.0f),
                                std::clamp(c.b + e.b, 0.0f, 1.0f)};
            const int index = registers.nearest(sixBitsOfLinear(wanted));
            out[at] = static_cast<std::uint8_t>(index);
            const Linear& got = light[static_cast<std::size_t>(index)];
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
    const auto count = static_cast<std::size_t>(pixels.width * pixels.height);
    out.indices.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (pixels.clear[i] || registers.exact(pixels.colours[i]) >= 0) continue;
        if (out.missing++ == 0) out.firstMissing = static_cast<long>(i);
    }
    const long frameWidth = pixels.frameWidth > 0 ? pixels.frameWidth : pixels.width;
    const long frameHeight = pixels.frameHeight > 0 ? pixels.frameHeight : pixels.height;
    if (dither == Dither::diffusion) {
        for (long top = 0; top < pixels.height; top += frameHeight)
            for (long left = 0; left < pixels.width; left += frameWidth)
                diffuse(pixels, left, top, std::min(frameWidth, pixels.width - left),
                        std::min(frameHeight, pixels.height - top), registers, out.indices);
        return out;
    }
    if (dither == Dither::ordered) {
        Plans plans(registers);
        for (long y = 0; y < pixels.height; ++y)
            for (long x = 0; x < pixels.width; ++x) {
                const auto at = static_cast<std::size_t>(y * pixels.width + x);
                if (pixels.clear[at]) continue;
                // The pattern starts again at each frame's corner.
                const int threshold = kBayer[static_cast<std::size_t>(y % frameHeight % 8)][static_cast<std::size_t>(x % frameWidth % 8)];
                out.indices[at] = static_cast<std::uint8_t>(plans.at(pixels.colours[at], threshold));
            }
        return out;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!pixels.clear[i]) out.indices[i] = static_cast<std::uint8_t>(registers.nearest(pixels.colours[i]));
    return out;
}

}  // namespace colours
