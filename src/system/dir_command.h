// The one command line the program runs, DOS's "dir PATH\*.EXT /w", carried out
// here: no shell is ever started, so no text typed by the user can run anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/dos_path.h"

namespace rt {

// The lines (CP850) the command prints, each to be followed by a line end: for
// "dir", a wide listing in the style of French MS-DOS, for anything else DOS's
// refusal.
std::vector<std::string> runCommandLine(const DosPaths& paths, std::string_view commandLine);

}  // namespace rt
