// sprite12 info: what a bitmap, a sprite or a mask file holds, as the
// interactive program reads it; with --basic, the QuickBASIC lines that use
// sprite and mask files.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "colours/mapping.h"

namespace commands {

struct InfoOptions {
    std::vector<std::filesystem::path> files;
    bool basic = false;  // the QuickBASIC lines that set the palette and load and draw the sprites
    bool data = false;   // the sprite and mask files as DATA lines
    colours::ColourOptions colours;
    // -o: the lines of --basic or --data written there as a DOS text file
    // (CP850, CR LF), instead of on `out`; never one of the files they use.
    std::optional<std::filesystem::path> output;
};

// A picture file (isPictureFile: by its name, else by its first bytes) is
// described as a picture, with its frames for a GIF or an Aseprite file; any
// other is a sprite or mask file. Returns 0, or 1 when any file could not be
// read or is one the program would refuse (one line on `errors` for each).
int info(const InfoOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors);

}  // namespace commands
