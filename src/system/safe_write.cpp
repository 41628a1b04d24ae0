#include "system/safe_write.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <set>

#include "system/errors.h"
#include "system/folder_lock.h"
#include "system/leftovers.h"
#include "system/temporaries.h"

namespace rt {
namespace {

using Unit = std::vector<TemporaryFile>;

// A missing target folder is the one reason of ENOENT here.
std::string reason(int error) { return error == ENOENT ? "répertoire introuvable" : systemReason(error); }

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? "." : target.parent_path();
}

template <typename Files>
std::vector<std::filesystem::path> targetsOf(const Files& files)
{
    std::vector<std::filesystem::path> targets;
    for (const auto& file : files) targets.push_back(file.target);
    return targets;
}

// `make` tried on fresh names of this run's in `folder` until one is free:
// 0 and the name, or the error.
template <typename Make>
int onFreshName(const std::filesystem::path& folder, std::filesystem::path& name, Make make)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = temporaryName(folder);
        if (make(name)) return 0;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    name.clear();
    return error;
}

int writeAll(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The soft limit on open files raised to the hard one; false when it is there already.
bool moreDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// What follows changes the registry of temporaries: each with a TemporariesHeld.

// The name of `t` no longer names a file of ours.
void forget(TemporaryFile& t)
{
    if (t.entry != TemporaryFile::kNotEnrolled) dropTemporary(t.entry);
    t.entry = TemporaryFile::kNotEnrolled;
    t.name.clear();
    t.holdsOlder = false;
}

void discard(TemporaryFile& t)
{
    if (t.fd >= 0) ::close(t.fd);
    t.fd = -1;
    if (!t.name.empty()) ::unlink(t.name.c_str());
    forget(t);
}

// The unnamed file of `t` under `name`: 0, or errno.
int linkUnnamed(const TemporaryFile& t, const std::filesystem::path& name)
{
    if (t.byDescriptor) return ::linkat(t.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    char open[32];
    std::snprintf(open, sizeof open, "/proc/self/fd/%d", t.fd);
    return ::linkat(AT_FDCWD, open, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int closeNamed(TemporaryFile& t)
{
    const int closed = ::close(t.fd);
    t.fd = -1;
    return closed == 0 ? 0 : errno;
}

// The unnamed file of `t` given a name in `folder`, and closed: 0 or the error.
int giveName(TemporaryFile& t, const std::filesystem::path& folder)
{
    const int error = onFreshName(folder, t.name, [&](const std::filesystem::path& name) {
        errno = linkUnnamed(t, name);
        return errno == 0;
    });
    if (error != 0) return error;
    t.entry = enrolTemporary(t.name);
    return closeNamed(t);
}

// The unnamed file of `t` given its target's name straight away, which only
// works while nothing has that name: there is then no older file to keep, and
// no name of its own to give it first. 0, EEXIST when the name is taken (or
// was when the file was written), or the error.
int linkAsTarget(TemporaryFile& t)
{
    if (t.fd < 0 || !t.fresh) return EEXIST;
    if (const int error = linkUnnamed(t, t.target); error != 0) return error;
    t.created = true;
    return closeNamed(t);
}

int moveInPlace(TemporaryFile& t)
{
    if (::rename(t.name.c_str(), t.target.c_str()) != 0) return errno;
    forget(t);
    return 0;
}

// `t` in place, and the older file of its target kept under a name of this
// run's until the whole unit is: 0 or the error.
int moveKeepingOlder(TemporaryFile& t)
{
    const std::filesystem::path folder = folderOf(t.target);
    std::filesystem::path older;
    // A second link keeps a file under the target's name all along; on a file
    // system without links, the older file moves aside first.
    const auto link = [&](const std::filesystem::path& name) { return ::link(t.target.c_str(), name.c_str()) == 0; };
    const bool linked = onFreshName(folder, older, link) == 0;
    if (!linked) {
        struct stat status {};
        if (::lstat(t.target.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            const int error = moveInPlace(t);
            t.created = error == 0;
            return error;
        }
        if (S_ISDIR(status.st_mode)) return EISDIR;
        older = temporaryName(folder);
        if (::rename(t.target.c_str(), older.c_str()) != 0) return errno;
    }
    if (const int error = moveInPlace(t); error != 0) {
        if (linked) ::unlink(older.c_str());
        else ::rename(older.c_str(), t.target.c_str());
        return error;
    }
    t.name = older;
    t.entry = enrolTemporary(older);
    t.holdsOlder = true;
    return 0;
}

// moveKeepingOlder undone; false when the target could not be given back.
bool restore(TemporaryFile& t)
{
    if (!t.holdsOlder) return !t.created || ::unlink(t.target.c_str()) == 0;
    if (::rename(t.name.c_str(), t.target.c_str()) != 0) return false;
    forget(t);
    return true;
}

// The files of `unit` in place, all or none.
std::optional<WholeFiles::Failure> replace(Unit& unit)
{
    std::optional<WholeFiles::Failure> failure;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        TemporaryFile& t = unit[i];
        int error = linkAsTarget(t);
        if (error == EEXIST) {
            error = t.fd >= 0 ? giveName(t, folderOf(t.target)) : 0;
            if (error == 0) error = i + 1 < unit.size() ? moveKeepingOlder(t) : moveInPlace(t);
        }
        if (error != 0) {
            failure = WholeFiles::Failure{t.target, reason(error), targetsOf(unit), {}};
            while (i-- > 0)
                if (!restore(unit[i])) failure->replaced.push_back(unit[i].target);
            break;
        }
    }
    for (auto& t : unit) discard(t);  // the older files once the unit is in place, what is left else
    return failure;
}

// Every file of `units` on the disk: one file by itself, more by syncing each
// file system that holds one of them once. The error of the first that fails, or 0.
int syncToDisk(const std::vector<Unit>& units)
{
    std::size_t files = 0;
    for (const auto& unit : units) files += unit.size();
    std::set<dev_t> synced;
    for (const auto& unit : units)
        for (const auto& t : unit) {
            if (!synced.insert(t.device).second) continue;
            const int fd = t.fd >= 0 ? t.fd : ::open(t.name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return errno;
            // A whole file system may hold much else to write: not for one file.
            const int failure = (files == 1 ? ::fsync(fd) : ::syncfs(fd)) == 0 ? 0 : errno;
            if (fd != t.fd) ::close(fd);
            if (failure != 0) return failure;
        }
    return 0;
}

}  // namespace

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes)
{
    // A device or a pipe (/dev/stdout, /dev/full, a named pipe) takes the
    // bytes as they come: it holds no older file to keep, and a rename would
    // put a plain file in its place (in /dev itself, for root).
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        int failure = fd < 0 ? errno : writeAll(fd, bytes);
        if (fd >= 0 && ::close(fd) != 0 && failure == 0) failure = errno;
        if (failure != 0) throw WriteFailure(reason(failure));
        return;
    }
    WholeFiles file;
    auto failure = file.add({{target, bytes}});
    if (!failure)
        if (auto failures = file.commit(); !failures.empty()) failure = std::move(failures.front());
    if (failure) throw WriteFailure(failure->reason);
}

WholeFiles::~WholeFiles()
{
    if (units_.empty()) return;
    TemporariesHeld held;
    for (auto& unit : units_)
        for (auto& t : unit) discard(t);
}

const WholeFiles::Folder* WholeFiles::knownFolder(const std::filesystem::path& path)
{
    if (const auto known = folders_.find(path); known != folders_.end()) return &known->second;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return nullptr;
    Folder& found = folders_[path];
    found.device = status.st_dev;
    removeLeftovers(path);
    // Some file systems have no unnamed files, and naming one takes its
    // descriptor (Linux 6.10 on lets the file's opener do it) or /proc: one is tried.
    TemporaryFile probe;
    probe.fd = openUnnamed(path);
    if (probe.fd < 0) return &found;
    TemporariesHeld held;
    for (const bool byDescriptor : {true, false}) {
        probe.byDescriptor = byDescriptor;
        if (giveName(probe, path) != 0) continue;
        found.unnamed = true;
        found.byDescriptor = byDescriptor;
        break;
    }
    discard(probe);
    return &found;
}

// Whether `fd` is one of the last descriptors the limit on open files allows.
bool WholeFiles::nearTheLimit(int fd)
{
    constexpr long kSpare = 16;
    if (descriptors_ < 0) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
        descriptors_ = limit.rlim_cur == RLIM_INFINITY ? LONG_MAX : static_cast<long>(limit.rlim_cur);
    }
    return fd + kSpare >= descriptors_;
}

int WholeFiles::openUnnamed(const std::filesystem::path& folder)
{
    const auto open = [&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); };
    const int fd = open();
    if (fd < 0 && errno != EMFILE && errno != ENFILE) return fd;
    // Each unnamed file keeps its descriptor until the commit, but for the last
    // few, which the rest of the program needs: more of them if the system
    // allows, else names for the files open.
    if (fd >= 0 && !nearTheLimit(fd)) return fd;
    if (moreDescriptors()) descriptors_ = -1;
    else nameOpenFiles();
    return fd >= 0 ? fd : open();
}

void WholeFiles::nameOpenFiles()
{
    TemporariesHeld held;
    for (auto& unit : units_)
        for (auto& t : unit)
            if (t.fd >= 0) giveName(t, folderOf(t.target));
}

int WholeFiles::write(const File& file, TemporaryFile& t)
{
    t.target = file.target;
    const std::filesystem::path folder = folderOf(file.target);
    const Folder* where = knownFolder(folder);
    if (where == nullptr) return errno;
    t.device = where->device;
    t.byDescriptor = where->byDescriptor;
    if (where->unnamed && (t.fd = openUnnamed(folder)) >= 0) return writeAll(t.fd, file.bytes);
    int fd = -1;
    {
        TemporariesHeld held;
        const int error = onFreshName(folder, t.name, [&](const std::filesystem::path& name) {
            return (fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) >= 0;
        });
        if (error != 0) return error;
        t.entry = enrolTemporary(t.name);
    }
    int failure = writeAll(fd, file.bytes);
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure;
}

std::optional<WholeFiles::Failure> WholeFiles::add(const std::vector<File>& files)
{
    Unit unit;
    for (const auto& file : files) {
        // A link in the target's place is replaced; a folder, a device or a
        // pipe is not: its entry would give way to a plain file.
        struct stat entry {};
        const bool named = ::lstat(file.target.c_str(), &entry) == 0;
        const bool fresh = !named && errno == ENOENT;
        std::optional<std::string> refusal = named && !S_ISLNK(entry.st_mode) ? notAFile(entry.st_mode) : std::nullopt;
        int error = 0;
        if (!refusal) {
            TemporaryFile& t = unit.emplace_back();
            t.fresh = fresh;
            error = write(file, t);
        }
        if (refusal || error != 0) {
            TemporariesHeld held;
            for (auto& t : unit) discard(t);
            return Failure{file.target, refusal ? *refusal : reason(error), targetsOf(files), {}};
        }
    }
    if (!unit.empty()) units_.push_back(std::move(unit));
    return std::nullopt;
}

std::vector<WholeFiles::Failure> WholeFiles::commit(const std::function<void(const std::filesystem::path& folder)>& waiting)
{
    std::vector<Failure> failures;
    if (const int error = syncToDisk(units_); error != 0) {
        // Nothing replaces a file that may not be on the disk yet.
        TemporariesHeld held;
        for (auto& unit : units_) {
            failures.push_back({unit.front().target, reason(error), targetsOf(unit), {}});
            for (auto& t : unit) discard(t);
        }
    } else {
        for (auto& unit : units_) {
            // Taken before the signals are held, so that a run waiting for
            // the lock can still be stopped.
            std::optional<FolderLock> lock;
            if (unit.size() > 1) lock.emplace(folderOf(unit.front().target), waiting);
            TemporariesHeld held;
            if (auto failure = replace(unit)) failures.push_back(std::move(*failure));
        }
    }
    units_.clear();
    return failures;
}

}  // namespace rt
