#include "system/file_keys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "system/errors.h"

namespace rt {
namespace {

FileKey keyOf(const struct stat& status) { return {status.st_dev, status.st_ino, {}}; }

// `name` with its ASCII letters in lower case, or each in the other case.
std::string inCase(std::string name, bool swap)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        else if (swap && c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return name;
}

}  // namespace

std::optional<FileKey> FileKeys::read(const std::filesystem::path& path, std::string& reason)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return keyOf(status);
    if (errno == ENOENT) return missing(path, reason);
    reason = rt::systemReason(errno);
    return std::nullopt;
}

bool FileKeys::readsAny(const std::vector<std::filesystem::path>& files, const FileKey& written)
{
    std::string unresolved;
    return std::any_of(files.begin(), files.end(), [&](const auto& file) { return read(file, unresolved) == written; });
}

std::optional<FileKey> FileKeys::written(const std::filesystem::path& path, std::string& reason)
{
    // After the renames of a call, the same name would give the new file's inode.
    auto known = written_.find(path);
    if (known == written_.end()) {
        struct stat status {};
        std::optional<FileKey> key;
        std::string why;
        if (::lstat(path.c_str(), &status) == 0) key = keyOf(status);
        else if (errno == ENOENT) key = missing(path, why);
        else why = rt::systemReason(errno);
        known = written_.emplace(path, std::pair{key, why}).first;
    }
    reason = known->second.second;
    return known->second.first;
}

std::optional<FileKey> FileKeys::missing(const std::filesystem::path& path, std::string& reason)
{
    // Relative to the current folder, however deep it is, as the writing will be.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // One command writes many files into one folder: it is looked at once.
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0) {
            reason = errno == ENOENT ? "répertoire introuvable" : rt::systemReason(errno);
            return std::nullopt;
        }
        known = folders_.emplace(folder, keyOf(status)).first;
    }
    FileKey key = known->second;
    const std::string name = path.filename().string();
    key.name = foldsCase(folder, key) ? inCase(name, false) : name;
    return key;
}

bool FileKeys::foldsCase(const std::filesystem::path& folder, const FileKey& key)
{
    const auto known = folds_.find(key);
    if (known != folds_.end()) return known->second;
    // Only there does a name with the case of its letters swapped reach the
    // same entry. A folder without such a name, or that cannot be listed,
    // is taken to tell case apart.
    bool folds = false;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name, other = inCase(name, true);
            if (other == name) continue;
            struct stat one {}, two {};
            folds = ::fstatat(::dirfd(listing), name.c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
                    ::fstatat(::dirfd(listing), other.c_str(), &two, AT_SYMLINK_NOFOLLOW) == 0 &&
                    one.st_dev == two.st_dev && one.st_ino == two.st_ino;
            break;
        }
        ::closedir(listing);
    }
    folds_.emplace(key, folds);
    return folds;
}

}  // namespace rt
