// The file names DOS can open: 8.3, a name of at most 8 characters and an
// extension of at most 3, in the characters its file system takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace basic {

// Why the UTF-8 file name `name` (no folder) is no DOS name, in French
// ("nom trop long pour DOS (8.3)"...); nothing when it is one. A character
// beyond ASCII is taken for a fault: DOS reads it in its own code page,
// not in the host's.
std::optional<std::string> dosNameFault(std::string_view name);

// `name` with its ASCII letters in capitals, as DOS writes its names.
std::string inCapitals(std::string name);

}  // namespace basic
