#include "colours/registers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace colours {
namespace {

constexpr std::int8_t kUnknown = -2;
constexpr std::uint32_t kNoPlan = 0xFFFFFFFF;
constexpr std::size_t kSixBitColours = 1 << 18;

// How much a pattern of two registers weighs against its error: the mix of
// two far colours shows as a pattern, not as their mean.
constexpr float kPatternWeight = 0.25f;

Linear mix(const Linear& p, const Linear& q, float r)
{
    return {p.r + r * (q.r - p.r), p.g + r * (q.g - p.g), p.b + r * (q.b - p.b)};
}

}  // namespace

Registers::Registers(const rt::Palette& palette) : palette_(palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) labs_[i] = labOf(palette[i]), light_[i] = linearOf(palette[i]);
    for (std::size_t i = 0; i < 16; ++i)
        for (std::size_t j = 0; j < 16; ++j) {
            const Linear& p = light_[i];
            const Linear& q = light_[j];
            const Linear d{q.r - p.r, q.g - p.g, q.b - p.b};
            const float length = d.r * d.r + d.g * d.g + d.b * d.b;
            step_[i][j] = d;
            inverseLength_[i][j] = length > 0 ? 1 / length : 0;
        }
}

int Registers::exact(rt::Rgb6 colour)
{
    if (exact_.empty()) exact_.assign(kSixBitColours, kUnknown);
    std::int8_t& found = exact_[keyOf(colour)];
    if (found == kUnknown) {
        found = -1;
        for (int i = 15; i >= 0; --i)
            if (palette_[static_cast<std::size_t>(i)] == colour) found = static_cast<std::int8_t>(i);
    }
    return found;
}

rt::Rgb6 Registers::levelOf(const formats::Rgba& colour)
{
    // Pixels come in runs of one colour.
    if (lastColour_ && *lastColour_ == colour) return lastLevel_;
    const rt::Rgb6 table = tableBits(colour), level = sixBits(colour);
    rt::Rgb6 found = level;
    if (exact(table) >= 0) found = table;
    else if (exact(level) < 0) {
        // Each component the level below or above v × 63 / 255.
        const auto below = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 63 / 255); };
        const auto above = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 254) / 255); };
        const std::array<std::uint8_t, 3> by[2] = {{below(colour.red), below(colour.green), below(colour.blue)},
                                                   {above(colour.red), above(colour.green), above(colour.blue)}};
        for (int mix = 0; mix < 8; ++mix) {
            const rt::Rgb6 tried{by[mix & 1][0], by[mix >> 1 & 1][1], by[mix >> 2 & 1][2]};
            if (exact(tried) >= 0) {
                found = tried;
                break;
            }
        }
    }
    lastColour_ = colour, lastLevel_ = found;
    return found;
}

int Registers::nearest(const Lab& colour) const
{
    int best = 0;
    float bestDistance = difference(labs_[0], colour);
    for (int i = 1; i < 16; ++i) {
        const float distance = difference(labs_[static_cast<std::size_t>(i)], colour);
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

int Registers::nearest(rt::Rgb6 colour)
{
    if (nearest_.empty()) nearest_.assign(kSixBitColours, kUnknown);
    std::int8_t& found = nearest_[keyOf(colour)];
    if (found == kUnknown) {
        const int same = exact(colour);
        found = static_cast<std::int8_t>(same >= 0 ? same : nearest(labOf(colour)));
    }
    return found;
}

int Registers::ordered(rt::Rgb6 colour, int threshold)
{
    if (plans_.empty()) plans_.assign(kSixBitColours, kNoPlan);
    std::uint32_t& found = plans_[keyOf(colour)];
    if (found == kNoPlan) found = plan(colour);
    return threshold < static_cast<int>(found >> 16) ? static_cast<int>(found >> 8 & 0xFF) : static_cast<int>(found & 0xFF);
}

std::uint32_t Registers::plan(rt::Rgb6 colour)
{
    const int first = nearest(colour);
    if (exact(colour) >= 0) return static_cast<std::uint32_t>(first);
    const Linear c = linearOf(colour);
    const Linear& p = light_[static_cast<std::size_t>(first)];
    // Each other register's best share, and how far the mix falls from the
    // colour in light: the two nearest mixes alone are weighed in L*a*b*.
    struct Mix {
        float away;
        int other, share;
    };
    std::array<Mix, 2> nearest{};
    nearest.fill({std::numeric_limits<float>::max(), -1, 0});
    const Linear from{c.r - p.r, c.g - p.g, c.b - p.b};
    const auto& steps = step_[static_cast<std::size_t>(first)];
    const auto& inverse = inverseLength_[static_cast<std::size_t>(first)];
    for (int other = 0; other < 16; ++other) {
        const Linear& d = steps[static_cast<std::size_t>(other)];
        const float along = (from.r * d.r + from.g * d.g + from.b * d.b) * inverse[static_cast<std::size_t>(other)];
        // In 64ths, rounded; none or all of the other is no mix.
        const int share = static_cast<int>(std::clamp(along, 0.0f, 1.0f) * 64 + 0.5f);
        if (share == 0 || share == 64) continue;
        const Linear m = mix(p, light_[static_cast<std::size_t>(other)], share / 64.0f);
        // Into the two kept, nearest first.
        Mix tried{(m.r - c.r) * (m.r - c.r) + (m.g - c.g) * (m.g - c.g) + (m.b - c.b) * (m.b - c.b), other, share};
        for (Mix& kept : nearest)
            if (tried.away < kept.away) std::swap(kept, tried);
    }
    const Lab lab = labOf(colour);
    const Lab& firstLab = labs_[static_cast<std::size_t>(first)];
    float best = squaredDistance(lab, firstLab);
    std::uint32_t plan = static_cast<std::uint32_t>(first);
    for (const Mix& m : nearest) {
        if (m.other < 0) continue;
        const float r = m.share / 64.0f;
        const float score = squaredDistance(lab, labOf(mix(p, light_[static_cast<std::size_t>(m.other)], r))) +
                            kPatternWeight * r * (1 - r) * squaredDistance(firstLab, labs_[static_cast<std::size_t>(m.other)]);
        if (score < best)
            best = score, plan = static_cast<std::uint32_t>(m.share) << 16 | static_cast<std::uint32_t>(m.other) << 8 |
                                 static_cast<std::uint32_t>(first);
    }
    return plan;
}

}  // namespace colours
