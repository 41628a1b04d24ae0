// What info says of a picture file (a bitmap of any depth, a PNG): how the
// file is laid out, how its colours and its transparency become a sprite's,
// and for a 4-bit bitmap the width at which the viewer shows it straight.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "commands/basic_loader.h"
#include "commands/colours.h"
#include "state/programme.h"

namespace commands {

// The report on `file`; why the program would refuse it, or nothing.
std::optional<std::string> describePicture(Programme& p, const std::filesystem::path& file, ReferencePalette& palette,
                                           const ColourOptions& options, std::ostream& out);

}  // namespace commands
