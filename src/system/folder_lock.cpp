/*
 * Holds an exclusive flock on a folder's descriptor for as long as the object lives. The
 * constructor tries without blocking, retries for a while, then tells the caller and waits; if
 * opening or locking fails it returns with fd_ negative and no lock held.
 */
#include "system/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace rt {

FolderLock::FolderLock(const std::filesystem::path& folder,
                       const std::function<void(const std::filesystem::path&)>& waiting)
{
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto take = [&] { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; };
    if (take()) return;
    if (errno != EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Another run puts its files in place: most often done in a moment.
    constexpr std::chrono::milliseconds kQuietly(1000), kStep(50);
    // Twenty tries 50 ms apart, before the caller hears of the wait.
    for (std::chrono::milliseconds waited(0); waited < kQuietly; waited += kStep) {
        std::this_thread::sleep_for(kStep);
        if (take()) return;
    }
    if (waiting) waiting(folder);
    while (::flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // which lets the lock go
}

}  // namespace rt
