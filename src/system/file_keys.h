// How the commands tell whether two names are one file: by the file itself,
// so that links, "..", a folder that takes names without regard to case and
// a folder too deep for a whole path all give the right answer.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rt {

// Equal for two names of one file. A file that exists is its device and
// inode; one that does not exist yet is its folder's device and inode and its
// name (in lower case where the folder takes names without regard to case).
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for a file that exists
    bool operator==(const FileKey&) const = default;
    bool operator<(const FileKey& other) const
    {
        return std::tie(device, inode, name) < std::tie(other.device, other.inode, other.name);
    }
};

// The keys of the files one command reads and writes.
class FileKeys {
public:
    // The file that reading `path` reads, links followed. Nothing, and
    // `reason` in French, when the path cannot be resolved: then it cannot
    // be read either, and its reading refuses it.
    std::optional<FileKey> read(const std::filesystem::path& path, std::string& reason);

    // The entry of its folder that writing `path` by renaming over it
    // replaces: a link itself, never what it points to. Nothing, and `reason`
    // in French, when the path cannot be resolved. The same for a path asked
    // again, whatever was written in between.
    std::optional<FileKey> written(const std::filesystem::path& path, std::string& reason);

    // Whether reading one of `files` reads `written`. A file that cannot be
    // resolved is none: it cannot be read either, and its reading refuses it.
    bool readsAny(const std::vector<std::filesystem::path>& files, const FileKey& written);

private:
    std::optional<FileKey> missing(const std::filesystem::path& path, std::string& reason);
    bool foldsCase(const std::filesystem::path& folder, const FileKey& key);

    std::map<std::filesystem::path, std::pair<std::optional<FileKey>, std::string>> written_;
    std::map<std::filesystem::path, FileKey> folders_;  // each folder a missing file was asked in
    std::map<FileKey, bool> folds_;  // for each folder, whether it takes names without regard to case
};

}  // namespace rt
