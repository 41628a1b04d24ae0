// The QuickBASIC lines that load sprite and mask files into integer arrays and
// draw them with transparency, ready to paste into a SCREEN 12 program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace commands {

// A sprite file and the mask file of the same picture, or the other way round.
struct SpritePair {
    std::filesystem::path sprite, mask;
    bool spriteExists = true, maskExists = true;
    int width = 0, height = 0;
    long words = 0;      // of the complete image array of one frame
    int frames = 1;      // the frames of a sheet, one array after another
    bool bsave = false;  // written behind BSAVE's header
    std::string stem;    // of its arrays' names (BasicNames::pairStem)
};

// The colours a picture's sprites are drawn in, for PALETTE.
struct PictureColours {
    std::filesystem::path picture;
    rt::Palette registers;
};

// The file as a DOS program names it: the path given with "\" between
// folders, only the name for an absolute path. The loader writes the names
// of its pictures and pairs so, in strings and comments: each must pass
// basicNameFault (commands/basic_name.h).
std::string dosName(const std::filesystem::path& file);

// PALETTE i, 65536 * blue + 256 * green + red: the number that sets register
// i to `colour` in SCREEN 12.
long paletteCode(rt::Rgb6 colour);

// The DECLARE lines; the 16 PALETTE lines of each picture; for each pair its
// two DIM lines, its two loads and its two PUT lines (the mask with AND, then
// the sprite with OR; for a sheet those of frame k), or for a sprite without
// its mask one of each and a PUT with PSET, then the same drawing by
// AfficheSprite; then the SUBs, after the module's code as QuickBASIC keeps
// them: the one that loads a file (GET # word by word, or BLOAD for BSAVE
// files) and AfficheSprite, which draws an image of a sprite through its mask,
// or with PSET when given the sprite for its mask. Its own text is plain
// ASCII, for a DOS editor.
std::string basicLoader(const std::vector<PictureColours>& pictures, const std::vector<SpritePair>& pairs);

}  // namespace commands
