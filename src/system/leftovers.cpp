#include "system/leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "system/temporaries.h"

namespace rt {
namespace {

// A run is over when no process has its id, or when the one that has it
// started at another time (the id was given again). A process that cannot be
// told apart counts as the run.
bool over(const Writer& run)
{
    if (::kill(run.pid, 0) != 0 && errno == ESRCH) return true;
    const auto start = startOf(run.pid);
    return start && *start != run.start;
}

}  // namespace

void removeLeftovers(const std::filesystem::path& folder)
{
    const Writer& self = thisRun();
    if (self.place.empty()) return;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;  // whatever keeps it from being listed is for the write itself to report
    while (const dirent* entry = ::readdir(dir)) {
        const auto run = writerOf(entry->d_name);
        if (run && run->place == self.place && over(*run)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace rt
