// The QuickBASIC lines that load sprite and mask files into integer arrays and
// draw them with transparency, ready to paste into a SCREEN 12 program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/animation.h"
#include "machine/screen.h"
#include "sheets/picture_frames.h"

namespace basic {

// The frames of a pair as the picture they came from gives them.
struct FrameTimes {
    std::filesystem::path picture;  // empty when there is none beside the sprite
    std::vector<int> durationsMs;   // one a frame
    bool given = false;             // by the picture; else kDefaultDelayMs each
    std::vector<formats::Tag> tags;
    std::vector<std::string> tagStems;  // one a tag: its constants' names before First and Last
    std::vector<formats::Slice> slices;   // their keys counted among the frames, as tags are
    std::vector<std::string> sliceStems;  // one a slice: its names' stem (basic/slice_lines.h)
    int pictureFrames = 0;          // when not the pair's own count, neither tags nor durations are its
    // The picture's canvas, and what convert --trim keeps of it: a sprite of
    // that size was trimmed, and a game puts it at that offset.
    int canvasWidth = 0, canvasHeight = 0;
    int trimX = 0, trimY = 0, trimWidth = 0, trimHeight = 0;
};

// The times of `frames`, the frames of the picture `picture`: their durations
// (given when the file gives them), their tags, and what --trim keeps of their canvas.
FrameTimes timesOf(const std::filesystem::path& picture, const sheets::PictureFrames& frames);

// A sprite file and the mask file of the same picture, or the other way round.
struct SpritePair {
    std::filesystem::path sprite, mask;
    bool spriteExists = true, maskExists = true;
    int width = 0, height = 0;
    long words = 0;      // of the complete image array of one frame
    int frames = 1;      // the frames of a sheet, one array after another
    bool bsave = false;  // written behind BSAVE's header
    FrameTimes times;    // for a sheet, or a sprite of a picture with frames
    std::string stem;    // of its arrays' names (BasicNames::pairStem)
    // For the first part of a sheet convert cut in parts: the stems of every
    // part's pair, this one first, and the frames each holds.
    std::vector<std::string> partStems;
    std::vector<int> partFrames;
};

// The colours a picture's sprites are drawn in, for PALETTE.
struct PictureColours {
    std::filesystem::path picture;
    rt::Palette registers;
};

// The file as a DOS program names it: the path given with "\" between
// folders, only the name for an absolute path. The loader writes the names
// of its pictures and pairs so, in strings and comments: each must pass
// basicNameFault (basic/literals.h).
std::string dosName(const std::filesystem::path& file);

// PALETTE i, 65536 * blue + 256 * green + red: the number that sets register
// i to `colour` in SCREEN 12.
long paletteCode(rt::Rgb6 colour);

// The loader's own words in its comments: with their accents for a file in
// CP850 (basic/dos_text.h), or in plain ASCII for a terminal or a redirection,
// which a DOS editor would read as CP850 all the same.
enum class Letters { ascii, accented };

// The DECLARE lines; the 16 PALETTE lines of each palette, once for all the
// pictures that share it, in the order they first come; for each pair its
// two DIM lines, its two loads and its two PUT lines in comments (the mask with AND, then
// the sprite with OR; for a sheet those of frame k), or for a sprite without
// its mask one of each and a PUT with PSET, then the same drawing by
// AfficheSprite; for a sheet, one CONST line for each tag naming its first and
// last frame, where frames trimmed by convert --trim go, and the frames'
// durations as DATA in TIMER ticks and in ms; then the SUBs, after the
// module's code as QuickBASIC keeps them: the one that loads a file (GET #
// word by word, or BLOAD for BSAVE files) and AfficheSprite, which draws an
// image of a sprite through its mask, or with PSET when given the sprite for
// its mask, clipped at the screen's edges. For a sheet in parts, after the
// pairs of its parts, the part and first element of each frame as DATA, and
// how AfficheSprite draws frame k from them. SCREEN 12 comes before the
// palette and the drawing, the PUT lines are comments and the drawing by
// AfficheSprite is at (0, 0): the lines run as they stand. Names are as given
// (basicNameFault).
std::string basicLoader(const std::vector<PictureColours>& pictures, const std::vector<SpritePair>& pairs,
                        Letters letters = Letters::ascii);

// The table of a sheet in parts that basicLoader gives after its pairs, for
// `first`, its first part's pair, with its stems and frames: the DIM and READ
// of each frame's part and first element, the lines that draw frame k, and
// the DATA.
std::string partTable(const SpritePair& first, Letters letters);

}  // namespace basic
