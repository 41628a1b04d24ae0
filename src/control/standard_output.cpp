/*
 * Collects what std::cout prints and sends it to descriptor 1, remembering the first error. A full
 * buffer arrives through overflow and a flush through sync, both ending in drain; finish drains a
 * last time, closes the descriptor and settles the exit status.
 */
#include "control/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "commands/command_line.h"
#include "system/errors.h"

StandardOutput::StandardOutput()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);  // takes the lowest free number: fd
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    previous_ = std::cout.rdbuf(this);
}

StandardOutput::~StandardOutput() { std::cout.rdbuf(previous_); }

void StandardOutput::drain()
{
    const char* next = pbase();
    if (next < pptr()) wrote_ = true;
    // A partial write advances next and goes round again, EINTR retries, and a write of 0 bytes
    // counts as EIO so the loop cannot spin.
    while (next < pptr() && error_ == 0 && !closed_) {
        const ssize_t n = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error_ = n < 0 ? errno : EIO;
        else next += n;
    }
    // The buffer is emptied even after an error: the unwritten rest is dropped.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::int_type StandardOutput::overflow(int_type c)
{
    drain();
    if (error_ != 0 || closed_) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int StandardOutput::sync()
{
    drain();
    return error_ == 0 ? 0 : -1;
}

int StandardOutput::finish(int status, std::ostream& errors)
{
    std::cout.flush();
    drain();
    // Closed from the start (when /dev/null could not hold its place), it lost nothing unless written to.
    if (::close(STDOUT_FILENO) != 0 && error_ == 0 && (errno != EBADF || wrote_)) error_ = errno;
    closed_ = true;
    if (error_ == 0) return status;
    return commands::outputLost(errors, status, error_ == EBADF ? "elle est fermée" : rt::systemReason(error_));
}
