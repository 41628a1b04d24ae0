// What info says of a picture file (a bitmap of any depth, a PNG): how the
// file is laid out, how its colours and its transparency become a sprite's,
// and for a 4-bit bitmap the width at which the viewer shows it straight.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "basic/loader.h"
#include "colours/mapping.h"
#include "state/programme.h"

namespace reports {

// The report on `file`; why the program would refuse it, or nothing.
std::optional<std::string> describePicture(Programme& p, const std::filesystem::path& file, colours::ReferencePalette& palette,
                                           const colours::ColourOptions& options, std::ostream& out);

}  // namespace reports
