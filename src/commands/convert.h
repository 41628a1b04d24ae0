// sprite12 convert: the interactive choices 3 and 4 without the screen, for
// whole folders of bitmaps at once.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "colours/mapping.h"
#include "sheets/picture_frames.h"

namespace commands {

struct ConvertOptions {
    std::vector<std::filesystem::path> bitmaps;  // BMP or PNG pictures
    bool mask = false;   // NAME.msk too
    bool bsave = false;  // each file behind BSAVE's header
    std::optional<std::filesystem::path> outDir;  // else beside each picture
    colours::ColourOptions colours;
    sheets::FrameChoice frames;  // --grid, --trim, --tag, --layer, --hide
    bool dosNames = false;  // NAME.SPT and NAME.MSK in capitals, refused when NAME is no DOS name
};

// Writes NAME.spt (and NAME.msk) of each picture: the image arrays the
// interactive program writes once the picture is straight, one after another
// for the frames of a sheet, of a GIF or of an Aseprite file. Each file it cannot take gets one line on
// `errors`; the others are still converted. With `progress`, more than one
// picture shows a progress line on `errors`. A file written under a name DOS
// cannot open gets a warning there. Returns 0, or 1 when any file failed.
int convert(const ConvertOptions& options, const std::filesystem::path& base, std::ostream& errors, bool progress);

}  // namespace commands
