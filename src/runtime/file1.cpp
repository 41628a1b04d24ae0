/*
 * Reads one open file at a time, from an offset kept in position_. open measures the file once;
 * seek and read check their range against that length before they touch the stream, and every
 * method but open first fails if nothing is open. Failures reach the caller as ServiceFailure.
 */
#include "runtime/file1.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/cp850.h"
#include "runtime/failure.h"
#include "runtime/system_errors.h"

namespace rt {

void File1::open(const std::filesystem::path& host, const std::string& dosName)
{
    if (file_) throw ServiceFailure("Le fichier " + cp850ToUtf8(dosName_) + " est déjà ouvert");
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
    // Setting the flags to 0 drops O_NONBLOCK, wanted just for the opening, before a stream is put
    // on the descriptor.
    std::FILE* f = refusal.empty() && ::fcntl(fd, F_SETFL, 0) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        // errno is read before close, which may change it.
        if (refusal.empty()) refusal = systemReason(errno);
        ::close(fd);
        throw refuse(refusal);
    }
    // Reached only when everything has succeeded, so a failed open leaves the object closed. The
    // stream now owns the descriptor.
    file_.reset(f);
    dosName_ = dosName;
    length_ = static_cast<long>(status.st_size);
    position_ = 0;
}

void File1::requireOpen() const
{
    if (!file_) throw ServiceFailure("Le fichier n° 1 n'est pas ouvert");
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
    // An offset equal to the length is allowed: it is the end, where only a read of 0 bytes
    // succeeds.
    if (offset < 0 || offset > length_ || std::fseek(file_.get(), offset, SEEK_SET) != 0)
        throw ServiceFailure("Positionnement impossible dans le fichier " + cp850ToUtf8(dosName_));
    position_ = offset;
}

std::string File1::read(long count)
{
    requireOpen();
    if (count < 0 || position_ + count > length_)
        throw ServiceFailure("Lecture au-delà de la fin du fichier " + cp850ToUtf8(dosName_));
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw ServiceFailure("Erreur de lecture du fichier " + cp850ToUtf8(dosName_));
    position_ += count;
    return bytes;
}

std::int16_t File1::readWord()
{
    const std::string two = read(2);
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1. Where char is signed, a byte
    // from 0x80 up would spread its sign over the high half without the casts.
    return static_cast<std::int16_t>(static_cast<unsigned char>(two[0]) | (static_cast<unsigned char>(two[1]) << 8));
}

}  // namespace rt
