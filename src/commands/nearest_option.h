// The option a mistyped one most likely meant: "--maks" for "--mask".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace commands {

// The one of `options` (with their dashes: "--mask", "-o") nearest to
// `typed`, in edits of one letter (added, dropped, changed, or two swapped),
// case aside; nothing when none is near enough to be meant: a name of 2
// letters or fewer gets no guess, one of 3 to 5 may be 1 edit off, a longer
// one 2. The first of the nearest, in the order given.
std::optional<std::string> nearestOption(const std::string& typed, const std::vector<std::string>& options);

}  // namespace commands
