// What runs that are over left behind: the temporary files that a run killed
// outright (SIGKILL, a power cut) had no time to remove.
#pragma once

#include <filesystem>

namespace rt {

// Removes from `folder` the temporary files of the runs of this machine that
// have ended, and nothing else: never a live run's, never one of a run this
// machine cannot see (another machine's, another container's).
void removeLeftovers(const std::filesystem::path& folder);

}  // namespace rt
