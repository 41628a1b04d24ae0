// What info says of a sprite or mask file, from its one reading: its size and
// bytes, the frames of a sheet, whether its image arrays are complete, and
// the array a program DIMs for it.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "reports/memory_report.h"
#include "sheets/sprite_files.h"

namespace reports {

// The report on the sprite or mask file `file`, read as `read`; why the
// sprite viewer would refuse it, or nothing.
std::optional<std::string> describeSprite(const std::filesystem::path& file, const sheets::SpriteFile& read,
                                          std::ostream& out);

// The array a program DIMs for the sprite or mask file `file`, read as `read`
// (which the sprite viewer takes): its name and its words, all its frames.
ArrayUse arrayOf(const std::filesystem::path& file, const sheets::SpriteFile& read);

}  // namespace reports
