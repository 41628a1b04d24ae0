// The registers a dither may show in an area of one colour: those around the
// colour, whose light mixed in shares comes nearest to it, and never a
// register that lies beyond a nearer one. Both dithers draw an area from
// these alone, so a flat area shows its neighbours in the palette and no far
// colour, whatever the error a diffusion carries into it.
#pragma once

#include <array>
#include <cstdint>

#include "colours/lab.h"

namespace colours {

struct Mix {
    int count = 0;                          // 1 to 4 registers
    std::array<std::uint8_t, 4> registers{};  // darkest first
    std::array<std::uint8_t, 4> shares{};     // in 64ths, together 64
    Linear light;                           // what the shares show from afar
};

// `nearest` is the colour's register, kept when it holds the colour exactly
// (else the nearest in Euclidean L*a*b*, where the mixes are measured);
// `labs` and `light` are the 16 registers' colours.
Mix enclosingMix(const Linear& colour, int nearest, const std::array<Lab, 16>& labs,
                 const std::array<Linear, 16>& light);

}  // namespace colours
