// The perceptual distances of the program: CIE 1976 L*a*b* (D65) of the
// colour a register shows; CIEDE2000, what "nearest" means wherever a colour
// must take a register and what the palette builder and the error figures
// measure; and the Euclidean ΔE, cheap, for the dithers' mixes of light.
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

// The DAC's level nearest each 8-bit component, round(v × 63 / 255): the
// register that shows a colour of a picture best.
rt::Rgb6 sixBits(const formats::Rgba& colour);
// What the interactive program makes of an entry of a colour table: v ÷ 4,
// the six high bits of each component. A level L written as rt::to8bit(L)
// comes back as L both ways.
rt::Rgb6 tableBits(const formats::Rgba& entry);
// Whether an 8-bit colour is exactly `level`: each component is less than
// a level from it (v × 63 / 255 between L - 1 and L + 1, both readings
// among them), so that pictures drawn in the colours of a palette written
// as L × 4, L × 4 + L ÷ 16 or rounded all match it, and a register chosen
// for a colour on the level either side that shows it nearest still holds
// it exactly.
bool onLevel(const formats::Rgba& colour, rt::Rgb6 level);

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
// An 8-bit colour as it is, before any register holds it.
Lab labOf(const formats::Rgba& colour);

// The squared distance: ΔE76 squared.
inline float squaredDistance(const Lab& p, const Lab& q)
{
    const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}
// CIEDE2000 (kL = kC = kH = 1): what the eye tells apart, and what the
// palettes are scored by.
float difference(const Lab& p, const Lab& q);

// The six-bit colour that shows nearest to `target`, for a colour computed
// in L*a*b* (a mean) that a register must hold; outside the screen's colours,
// the nearest it can show.
rt::Rgb6 nearestSixBits(const Lab& target);

// The six-bit colour whose light is nearest to `light`, component by
// component, to a 4096th of the light.
rt::Rgb6 sixBitsOfLinear(const Linear& light);

}  // namespace colours
