// A picture's six-bit colours onto 16 registers, pixel by pixel: the
// register of each colour (exactly, else the nearest by ΔE), or a dither that
// keeps the colour of areas: an ordered Bayer 8x8 pattern, the same on every
// frame of a sheet, or Floyd-Steinberg diffusion, serpentine, within each
// frame. Either dither gives a pixel only a register around its own colour
// (Registers::enclosing), so that no far colour shows in a flat area.
// Transparent pixels neither take nor give anything.
#pragma once

#include <cstdint>
#include <vector>

#include "colours/registers.h"

namespace colours {

enum class Dither { none, ordered, diffusion };

// A picture, one six-bit colour a pixel, top row first; the pixels of
// `clear` let the background through. Sheets are cut into frames of
// frameWidth x frameHeight (the whole picture when 0), each dithered alike.
struct Pixels {
    long width = 0, height = 0;
    std::vector<rt::Rgb6> colours;
    std::vector<std::uint8_t> clear;
    long frameWidth = 0, frameHeight = 0;
};

struct Remapped {
    std::vector<std::uint8_t> indices;  // a register a pixel; 0 where clear
    long missing = 0;                   // opaque pixels whose colour no register holds
    long firstMissing = -1;             // the first of them, y * width + x
};

Remapped remap(const Pixels& pixels, Registers& registers, Dither dither);

}  // namespace colours
