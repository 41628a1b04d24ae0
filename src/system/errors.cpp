/*
 * Turns errno values and file modes into short French reasons that a caller can put after a file's
 * name. systemReason is the plain table; reasonFor refines its answer for a missing file, and
 * notAFile judges a mode already obtained. notAReadableFile joins them: it asks the system about a
 * path, then sends a failure to reasonFor and a success to notAFile.
 */
#include "system/errors.h"

#include <sys/stat.h>

#include <cerrno>

namespace rt {

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT: return "introuvable";
    case EACCES:
    case EPERM: return "accès refusé";
    case EROFS: return "accès refusé (disque en lecture seule)";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    case EISDIR: return "c'est un répertoire";
    case ENOTDIR: return "un élément du chemin n'est pas un répertoire";
    case ELOOP: return "trop de liens symboliques (une boucle ?)";
    case ENAMETOOLONG: return "nom trop long";
    case EFBIG: return "fichier trop gros pour la limite de taille des fichiers";
    case EEXIST: return "existe déjà";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EIO: return "erreur d'entrée-sortie du disque";
    case EBUSY:
    case ETXTBSY: return "fichier occupé";
    case EXDEV: return "sur un autre disque";
    case ENXIO:
    case ENODEV: return "périphérique absent";
    case EINVAL: return "nom incorrect";
    case EAGAIN: return "ressource momentanément indisponible";
    case ENOMEM: return "mémoire insuffisante";
    case EPIPE: return "le programme qui lisait le tube l'a fermé";
    // An error outside the table still shows its number, so that it can be looked up.
    default: return "erreur système " + std::to_string(error);
    }
}

std::string reasonFor(int error, const std::filesystem::path& path)
{
    if (error != ENOENT) return systemReason(error);
    std::error_code ignored;
    // A bare name such as "PAL.BMP" has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    return std::filesystem::is_directory(folder, ignored) ? "fichier introuvable" : "répertoire introuvable";
}

std::optional<std::string> notAFile(mode_t mode)
{
    if (S_ISDIR(mode)) return systemReason(EISDIR);
    if (!S_ISREG(mode)) return "ce n'est pas un fichier ordinaire (un tube ou un périphérique)";
    return std::nullopt;
}

std::optional<std::string> notAReadableFile(const std::filesystem::path& path)
{
    struct stat status {};
    // stat follows links, so a link to a regular file passes and one whose target is gone counts
    // as missing.
    if (::stat(path.c_str(), &status) != 0) return reasonFor(errno, path);
    return notAFile(status.st_mode);
}

}  // namespace rt
