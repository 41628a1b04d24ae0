// A picture's pixels as the 16 colour registers of SCREEN 12: the indices of
// an indexed picture that keeps to 0-15 when no palette is named, otherwise
// each colour's register in the reference palette; and which pixels are
// transparent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colours/reference_palette.h"
#include "colours/remap.h"
#include "formats/picture.h"
#include "machine/screen.h"

namespace colours {

struct ColourOptions {
    // --palette: a BMP or PNG with a colour table, onto which every picture
    // is mapped by its colours, a colour it lacks taking the nearest register
    std::optional<std::filesystem::path> palette;
    bool nearest = false;                          // so does a colour the default palette lacks
    Dither dither = Dither::none;  // how, when it does
    // The index that lets the background through (for a picture taken by
    // colour, the register); without it, none, but a 4-bit bitmap's colour 0.
    std::optional<int> transparent;
    std::optional<rt::Rgb6> transparentColour;     // the colour that does, whatever its index
    // By its colours even without --palette: a background, drawn in the
    // registers of the palette rather than its own table's.
    bool byColour = false;
    // Describing, not converting: colours the default palette lacks take
    // their nearest register and are told in `lacking`, not refused.
    bool describing = false;
};

// The frames a picture is cut into, for the dithers: the whole picture when 0.
struct FrameSize {
    long width = 0, height = 0;
};

// A picture as a SCREEN 12 program draws it.
struct Picture16 {
    long width = 0, height = 0;
    std::vector<std::uint8_t> indices;      // 0-15, top row first; 0 where transparent
    std::vector<std::uint8_t> transparent;  // 1 where the background shows through
    rt::Palette registers;                  // the colours the program gives the registers
    bool byColour = false;                  // mapped by colour onto the reference palette
    long moved = 0;                         // pixels the nearest colour stood in for
    // Kept indices whose colour in the picture's table is not the reference
    // palette's: the game shows them in the reference's colours.
    std::vector<int> differing;
    // What lets the background through besides the file's alpha, for the
    // messages ("la couleur 0 d'un BMP de 4 bits", "--transparent 3"); empty
    // when nothing does.
    std::string clearRule;
    // Describing: what the default palette lacks, which a conversion refuses.
    std::string lacking;

    int at(long x, long y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
    bool clear(long x, long y) const { return transparent[static_cast<std::size_t>(y * width + x)] != 0; }
};

// `picture` in 16 colours against `reference`: why not (a colour the palette
// lacks, with its first pixel, unless describing), or nothing. A pixel lets
// the background through by the file's alpha, the options' index or colour,
// or as colour 0 of a 4-bit bitmap, and by nothing else: black and register
// 0 are opaque like any colour.
std::optional<std::string> toSixteenColours(const formats::Picture& picture, ReferencePalette& reference,
                                            const ColourOptions& options, Picture16& out, FrameSize frames = {});

// "sa table diffère de la palette de SPRITES/PAL.BMP aux registres 1, 2 et
// 4", for a picture whose `differing` is not empty.
std::string differingTable(const Picture16& picture, const ReferencePalette& reference);

}  // namespace colours
