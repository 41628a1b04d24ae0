#include "runtime/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "runtime/system_errors.h"

namespace rt {
namespace {

// A missing target folder is the one reason of ENOENT here.
std::string reason(int error) { return error == ENOENT ? "répertoire introuvable" : systemReason(error); }

// The prefix of every temporary file, short, so that any name the file system
// takes for the target can be written.
constexpr const char* kTemporaryPrefix = ".sprite12-";

// Opens a temporary file of its own in the folder of `target`.
int openTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    std::string name = (target.parent_path() / kTemporaryPrefix).string() + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fd;
    temporary = name;
    // mkstemp makes it 0600: a sprite gets the rights any new file gets, 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

// The complete temporary file of `target`, not yet synced; its path, or a WriteFailure.
std::filesystem::path writeTemporary(const std::filesystem::path& target, const std::string& bytes, bool sync)
{
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) throw WriteFailure(reason(EISDIR));
    std::filesystem::path temporary;
    const int fd = openTemporary(target, temporary);
    if (fd < 0) throw WriteFailure(reason(errno));

    std::size_t written = 0;
    int failure = 0;
    while (written < bytes.size() && failure == 0) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failure = n < 0 ? errno : ENOSPC;
        else written += static_cast<std::size_t>(n);
    }
    if (failure == 0 && sync && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        throw WriteFailure(reason(failure));
    }
    return temporary;
}

// `files` on the disk: one file by itself, more by syncing each file system
// that holds one of them once. The error of the first that fails, or 0.
int syncToDisk(const std::vector<std::filesystem::path>& files)
{
    std::set<dev_t> synced;
    for (const auto& file : files) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0) return errno;
        if (!synced.insert(status.st_dev).second) continue;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        // A whole file system may hold much else to write: not for one file.
        const int failure = (files.size() == 1 ? ::fsync(fd) : ::syncfs(fd)) == 0 ? 0 : errno;
        ::close(fd);
        if (failure != 0) return failure;
    }
    return 0;
}

}  // namespace

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes)
{
    const std::filesystem::path temporary = writeTemporary(target, bytes, true);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        throw WriteFailure(reason(failure));
    }
}

WholeFiles::~WholeFiles()
{
    for (const auto& p : pending_) ::unlink(p.temporary.c_str());
}

void WholeFiles::add(const std::filesystem::path& target, const std::string& bytes)
{
    pending_.push_back({target, writeTemporary(target, bytes, false)});
}

std::vector<WholeFiles::Failure> WholeFiles::commit()
{
    std::vector<Failure> failures;
    std::vector<std::filesystem::path> temporaries;
    for (const auto& p : pending_) temporaries.push_back(p.temporary);
    if (const int failure = syncToDisk(temporaries); failure != 0) {
        // Nothing replaces a file that may not be on the disk yet.
        for (const auto& p : pending_) failures.push_back({p.target, reason(failure)});
        return failures;  // the destructor removes the temporary files
    }
    for (const auto& p : pending_)
        if (std::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
            failures.push_back({p.target, reason(errno)});
            ::unlink(p.temporary.c_str());
        }
    pending_.clear();
    return failures;
}

}  // namespace rt
