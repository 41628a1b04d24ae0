/*
 * Answers, for a palette fixed at construction, which register or mix of registers a colour goes
 * to, filling its tables as colours are asked. The exact match is the base: the six-bit lookups
 * and the level search try it before any distance is measured, and the ordered dither picks from
 * the cached mix. Nothing clears these tables, so another palette needs another object.
 */
#include "colours/registers.h"

namespace colours {
namespace {

// Distinct from -1, which in exact_ is already an answer: no register holds the colour.
constexpr std::int8_t kUnknown = -2;
constexpr std::size_t kSixBitColours = 1 << 18;

}  // namespace

Registers::Registers(const rt::Palette& palette) : palette_(palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) labs_[i] = labOf(palette[i]), light_[i] = linearOf(palette[i]);
}

int Registers::exact(rt::Rgb6 colour)
{
    if (exact_.empty()) exact_.assign(kSixBitColours, kUnknown);
    std::int8_t& found = exact_[keyOf(colour)];
    if (found == kUnknown) {
        found = -1;
        // Downwards, so the last match written is the lowest: a colour in registers 3 and 9 gives
        // 3.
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
        // Rounds up where below truncates: 100 gives 24 below and 25 above, while 255 gives 63 for
        // both.
        const auto above = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 254) / 255); };
        const std::array<std::uint8_t, 3> by[2] = {{below(colour.red), below(colour.green), below(colour.blue)},
                                                   {above(colour.red), above(colour.green), above(colour.blue)}};
        // Bits 0, 1 and 2 of mix take red, green and blue from above when set, so 5 raises red and
        // blue; the first hit wins.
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

// The reference returned lasts until a colour not asked before is added, since mixes_ may then
// move.
const Mix& Registers::enclosing(rt::Rgb6 colour)
{
    if (mixAt_.empty()) mixAt_.assign(kSixBitColours, -1);
    std::int32_t& at = mixAt_[keyOf(colour)];
    if (at < 0) {
        at = static_cast<std::int32_t>(mixes_.size());
        const int same = exact(colour);
        if (same >= 0) {
            Mix alone;
            // 64 covers all thresholds, 0 to 63.
            alone.count = 1, alone.registers[0] = static_cast<std::uint8_t>(same), alone.shares[0] = 64;
            alone.light = light_[static_cast<std::size_t>(same)];
            mixes_.push_back(alone);
        } else {
            mixes_.push_back(enclosingMix(linearOf(colour), nearest(colour), labs_, light_));
        }
    }
    return mixes_[static_cast<std::size_t>(at)];
}

int Registers::ordered(rt::Rgb6 colour, int threshold)
{
    const Mix& mix = enclosing(colour);
    int below = 0;
    // Shares of 16, 24 and 24 at threshold 30: 16 is not past it, 40 is, so the second register.
    // The last one needs no test and takes what remains.
    for (int k = 0; k + 1 < mix.count; ++k)
        if (threshold < (below += mix.shares[static_cast<std::size_t>(k)])) return mix.registers[static_cast<std::size_t>(k)];
    return mix.registers[static_cast<std::size_t>(mix.count - 1)];
}

}  // namespace colours
