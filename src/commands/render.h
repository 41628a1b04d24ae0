// sprite12 render: a sprite or mask file as a PNG picture, alone or PUT over a
// background as a QuickBASIC program draws it; with --animate, all the frames
// of a sprite file or of a picture as an animated GIF.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "colours/mapping.h"

namespace commands {

struct RenderOptions {
    std::filesystem::path input;   // the sprite or mask file
    std::filesystem::path output;  // the PNG
    // The palette (a BMP or PNG whose colour table to use), and how a
    // background's colours take its registers.
    colours::ColourOptions colours;
    int scale = 1;                 // each pixel N x N
    int frame = 0;                 // the frame of a sheet to draw
    // With a background: the mask PUT with AND, then the sprite with OR at (x, y).
    std::optional<std::filesystem::path> over, mask;
    int x = 0, y = 0;
    // --animate: every frame of a sprite file (its mask beside it) or of a
    // picture, as a looping GIF, over `over` when there is one.
    bool animate = false;
    std::optional<int> delayMs;  // each frame's duration, instead of the file's
};

// Without --palette the colours are those of PAL.BMP of SPRITES\ below `base`
// when there is one, else the 16 standard colours. Returns 0, or 1 after one
// line on `errors`.
int render(const RenderOptions& options, const std::filesystem::path& base, std::ostream& errors);

}  // namespace commands
