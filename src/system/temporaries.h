// The temporary files of this run: names that say which run wrote them, so
// that a later run can tell a dead run's leftovers from a live run's files,
// and their removal when SIGINT, SIGTERM or SIGHUP ends the run.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Who wrote a temporary file: the machine's boot and process namespace
// ("place", empty when unknown), then the process id and start time, which
// together name one process of that place.
struct Writer {
    std::string place;
    pid_t pid = 0;
    std::uint64_t start = 0;
};

const Writer& thisRun();

// The writer a temporary file's name gives, or nothing for a name that is not one.
std::optional<Writer> writerOf(std::string_view name);

// When process `pid` of this place started, in clock ticks since the boot.
std::optional<std::uint64_t> startOf(pid_t pid);

// A name in `folder` that no file of this run has had: a file there under it
// can only be a leftover, which the caller's O_EXCL or link() refuses.
std::filesystem::path temporaryName(const std::filesystem::path& folder);

// While one lives, the signals that end the run wait, and no signal handler of
// another thread reads the registry: hold one to change the registry, and to
// replace files whose intermediate states no signal must see.
class TemporariesHeld {
public:
    TemporariesHeld();
    ~TemporariesHeld();
    TemporariesHeld(const TemporariesHeld&) = delete;
    TemporariesHeld& operator=(const TemporariesHeld&) = delete;

private:
    sigset_t before_;
};

// The registry of the named temporary files that outlive a TemporariesHeld;
// each call needs one held. Enrolling gives the entry's number.
std::size_t enrolTemporary(const std::filesystem::path& name);
void dropTemporary(std::size_t entry);

// From now on SIGINT, SIGTERM and SIGHUP, unless ignored, remove every enrolled
// file and end the run as the signal itself would (status 130, 143, 129).
void removeTemporariesOnSignals();

// SIGINT and SIGTERM back to what they did before, for a window's library,
// which takes them for a close of the window: the run then ends as it does
// when the window is closed, its files written or removed.
void leaveInterruptsToTheWindow();

}  // namespace rt
