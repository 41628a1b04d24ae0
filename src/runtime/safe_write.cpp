#include "runtime/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

namespace rt {
namespace {

std::string reason(int error)
{
    switch (error) {
    case ENOENT: return "répertoire introuvable";
    case EACCES:
    case EPERM:
    case EROFS: return "accès refusé";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    case EISDIR: return "c'est un répertoire";
    default: return std::generic_category().message(error);
    }
}

// Opens a temporary file beside `target` that nobody else uses.
int openTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // 0666 less the umask: the new file gets the rights any new file gets.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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
