#include "runtime/safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes)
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
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        throw WriteFailure(reason(failure));
    }
}

}  // namespace rt
