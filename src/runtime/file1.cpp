#include "runtime/file1.h"

#include <cerrno>
#include <system_error>

#include "runtime/cp850.h"
#include "runtime/failure.h"

namespace rt {
namespace {

std::string why(int error, const std::filesystem::path& host)
{
    switch (error) {
    case ENOENT: {
        std::error_code ignored;
        return std::filesystem::is_directory(host.parent_path().empty() ? "." : host.parent_path(), ignored)
                   ? "fichier introuvable"
                   : "répertoire introuvable";
    }
    case EACCES:
    case EPERM: return "accès refusé";
    case EISDIR: return "c'est un répertoire";
    default: return std::generic_category().message(error);
    }
}

}  // namespace

void File1::open(const std::filesystem::path& host, const std::string& dosName)
{
    if (file_) throw ServiceFailure("Le fichier " + cp850ToUtf8(dosName_) + " est déjà ouvert");
    std::error_code error;
    if (std::filesystem::is_directory(host, error))
        throw ServiceFailure("Impossible d'ouvrir " + cp850ToUtf8(dosName) + " : c'est un répertoire");
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) throw ServiceFailure("Impossible d'ouvrir " + cp850ToUtf8(dosName) + " : " + why(errno, host));
    file_.reset(f);
    dosName_ = dosName;
    std::fseek(f, 0, SEEK_END);
    length_ = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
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
    return static_cast<std::int16_t>(static_cast<unsigned char>(two[0]) | (static_cast<unsigned char>(two[1]) << 8));
}

}  // namespace rt
