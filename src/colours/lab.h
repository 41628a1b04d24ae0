// The one perceptual distance of the program: CIE 1976 L*a*b* (D65) of the
// colour a register shows, and its Euclidean distance, ΔE. What "nearest"
// means wherever a colour must take a register, and what the palette builder
// and the error figures measure.
#pragma once

#include <cstdint>

#include "formats/picture.h"
#include "machine/screen.h"

namespace colours {

struct Lab {
    float l = 0, a = 0, b = 0;
};

// Light as a screen adds it up: red, green and blue from 0 to 1, linear.
struct Linear {
    float r = 0, g = 0, b = 0;
};

// What the registers keep of an 8-bit colour: the six high bits of each
// component, as the palette call of the interactive program takes them.
rt::Rgb6 sixBits(const formats::Rgba& colour);

// The light of a six-bit colour as the host shows it (rt::to8bit).
Linear linearOf(rt::Rgb6 colour);
// A six-bit colour as one number, 0 to 2^18 - 1: red, then green, then blue.
inline std::uint32_t keyOf(rt::Rgb6 c) { return static_cast<std::uint32_t>(c.r) << 12 | c.g << 6 | c.b; }
inline rt::Rgb6 colourOfKey(std::uint32_t key)
{
    return {static_cast<std::uint8_t>(key >> 12 & 63), static_cast<std::uint8_t>(key >> 6 & 63),
            static_cast<std::uint8_t>(key & 63)};
}

Lab labOf(const Linear& light);
Lab labOf(rt::Rgb6 colour);

// The squared distance, and ΔE itself.
inline float squaredDistance(const Lab& p, const Lab& q)
{
    const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}
float deltaE(const Lab& p, const Lab& q);

// The six-bit colour that shows nearest to `target`, for a colour computed
// in L*a*b* (a mean) that a register must hold; outside the screen's colours,
// the nearest it can show.
rt::Rgb6 nearestSixBits(const Lab& target);

// The six-bit colour whose light is nearest to `light`, component by
// component, to a 4096th of the light.
rt::Rgb6 sixBitsOfLinear(const Linear& light);

}  // namespace colours
