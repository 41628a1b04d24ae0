// syncfs, which emscripten's C library lacks and the safe writes call once for
// several files (src/runtime/safe_write.cpp). The page's folder is in memory,
// with nothing to sync: the page itself saves it to the browser's storage
// (files.js).
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

extern "C" int syncfs(int fd)
{
    if (fcntl(fd, F_GETFD) < 0) return -1;  // errno EBADF, as syncfs sets it
    return 0;
}
