// What info says of a picture file (a bitmap of any depth, a PNG, a GIF, an
// Aseprite file), from its one reading: how the file is laid out, its frames,
// how its colours and its transparency become a sprite's, and for a 4-bit
// bitmap the width at which the viewer shows it straight.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "colours/mapping.h"
#include "formats/read_frames.h"

namespace reports {

// The report on the picture file `file`, read as `read`; why the program
// would refuse it, or nothing.
std::optional<std::string> describePicture(const std::filesystem::path& file, formats::PictureFile read,
                                           colours::ReferencePalette& palette, const colours::ColourOptions& options,
                                           std::ostream& out);

}  // namespace reports
