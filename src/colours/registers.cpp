#include "colours/registers.h"

namespace colours {
namespace {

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
        for (int i = 15; i >= 0; --i)
            if (palette_[static_cast<std::size_t>(i)] == colour) found = static_cast<std::int8_t>(i);
    }
    return found;
}

int Registers::nearest(const Lab& colour) const
{
    int best = 0;
    float bestDistance = squaredDistance(labs_[0], colour);
    for (int i = 1; i < 16; ++i) {
        const float distance = squaredDistance(labs_[static_cast<std::size_t>(i)], colour);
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

const Mix& Registers::enclosing(rt::Rgb6 colour)
{
    if (mixAt_.empty()) mixAt_.assign(kSixBitColours, -1);
    std::int32_t& at = mixAt_[keyOf(colour)];
    if (at < 0) {
        at = static_cast<std::int32_t>(mixes_.size());
        const int same = exact(colour);
        if (same >= 0) {
            Mix alone;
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
    for (int k = 0; k + 1 < mix.count; ++k)
        if (threshold < (below += mix.shares[static_cast<std::size_t>(k)])) return mix.registers[static_cast<std::size_t>(k)];
    return mix.registers[static_cast<std::size_t>(mix.count - 1)];
}

}  // namespace colours
