/*
 * Reads one open file through a position kept here rather than in the descriptor. open checks the
 * file and fixes its length, against which seek and read test their bounds. read serves small
 * requests from a block held in memory and sends large ones straight to readAt, while readWord is
 * built on read. Every failure leaves as a ServiceFailure with a French message.
 */
#include "system/file1.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/cp850.h"
#include "system/errors.h"
#include "system/failure.h"

namespace rt {

namespace {

// What a small read takes from the file at once.
constexpr long kBlockBytes = 4096;

}  // namespace

// The members change only once all checks have passed, so a refused opening leaves the object
// closed and ready for another try.
void File1::open(const std::filesystem::path& host, const std::string& dosName)
{
    if (isOpen()) throw ServiceFailure("Le fichier " + cp850ToUtf8(dosName_) + " est déjà ouvert");
    const auto refuse = [&](const std::string& reason) {
        return ServiceFailure("Impossible d'ouvrir " + cp850ToUtf8(dosName) + " : " + reason);
    };
    // Opened without waiting: a named pipe would block the opening for ever.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw refuse(reasonFor(errno, host));
    struct stat status {};
    std::string refusal;
    if (::fstat(fd, &status) != 0) refusal = systemReason(errno);
    else if (const auto notFile = notAFile(status.st_mode)) refusal = *notFile;
    else if (::fcntl(fd, F_SETFL, 0) != 0) refusal = systemReason(errno);
    if (!refusal.empty()) {
        ::close(fd);
        throw refuse(refusal);
    }
    fd_ = fd;
    dosName_ = dosName;
    length_ = static_cast<long>(status.st_size);
    position_ = 0;
    block_.clear();
    blockStart_ = 0;
}

// Can be called again without effect, as the destructor does after an explicit close.
void File1::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void File1::requireOpen() const
{
    if (!isOpen()) throw ServiceFailure("Le fichier n° 1 n'est pas ouvert");
}

long File1::length() const
{
    requireOpen();
    return length_;
}

long File1::position() const
{
    requireOpen();
    return position_;
}

void File1::seek(long offset)
{
    requireOpen();
    if (offset < 0 || offset > length_)
        throw ServiceFailure("Positionnement impossible dans le fichier " + cp850ToUtf8(dosName_));
    position_ = offset;
}

// pread takes its offset as an argument and may return fewer bytes than asked, so the loop goes on
// from where it stopped; a call interrupted by a signal is simply repeated.
void File1::readAt(char* out, long count, long offset)
{
    while (count > 0) {
        const ssize_t n = ::pread(fd_, out, static_cast<std::size_t>(count), offset);
        if (n < 0 && errno == EINTR) continue;
        // Fewer bytes than the length said: the file has shrunk since its opening.
        if (n <= 0) throw ServiceFailure("Erreur de lecture du fichier " + cp850ToUtf8(dosName_));
        out += n, count -= n, offset += n;
    }
}

std::string File1::read(long count)
{
    requireOpen();
    if (count < 0 || position_ + count > length_)
        throw ServiceFailure("Lecture au-delà de la fin du fichier " + cp850ToUtf8(dosName_));
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (long done = 0; done < count;) {
        // A request may straddle the block: with bytes 0 to 4095 held, 10 bytes from 4090 take 6
        // here, then a new block is loaded at 4096 for the other 4.
        const long at = position_ + done, inBlock = at - blockStart_;
        if (inBlock >= 0 && inBlock < static_cast<long>(block_.size())) {
            const long n = std::min(count - done, static_cast<long>(block_.size()) - inBlock);
            std::memcpy(bytes.data() + done, block_.data() + inBlock, static_cast<std::size_t>(n));
            done += n;
        } else if (count - done >= kBlockBytes) {
            readAt(bytes.data() + done, count - done, at);
            done = count;
        } else {
            // Emptied first, so that a failing readAt leaves no block rather than one that
            // disagrees with blockStart_.
            block_.clear();
            std::string block(static_cast<std::size_t>(std::min(kBlockBytes, length_ - at)), '\0');
            readAt(block.data(), static_cast<long>(block.size()), at);
            block_ = std::move(block);
            blockStart_ = at;
        }
    }
    // Moved last: a read that throws leaves the position where it was.
    position_ += count;
    return bytes;
}

std::int16_t File1::readWord()
{
    const std::string two = read(2);
    // Without the unsigned casts a low byte of 80 hex or more would spread its sign over the high
    // one. Bytes 34 12 (hex) give 4660, FF FF give -1.
    return static_cast<std::int16_t>(static_cast<unsigned char>(two[0]) | (static_cast<unsigned char>(two[1]) << 8));
}

}  // namespace rt
