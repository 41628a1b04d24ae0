// The syncs of the safe writes (src/system/safe_write.cpp): syncfs, which
// emscripten's C library lacks, for several files, and fsync for one. The
// page's folder is in memory, with nothing to sync: the page itself saves it
// to the browser's storage (files.js). Emscripten's own fsync would save the
// whole folder there, temporary file included, and wait for it by suspending
// the module: a command of the form, run while the program is suspended in
// its wait for a key, would then end the program.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int checked(int fd)
{
    if (fcntl(fd, F_GETFD) < 0) return -1;  // errno EBADF, as the syncs set it
    return 0;
}

}  // namespace

extern "C" int syncfs(int fd) { return checked(fd); }

extern "C" int fsync(int fd) { return checked(fd); }
