// Writing whole files so that a failure loses nothing: the bytes go to a
// temporary file in the same folder, which then replaces the target at once.
// An older file stays whole until the new one is complete, and is never left
// with a stale tail.
//
// Where the file system allows, a temporary file has no name at all until its
// commit (O_TMPFILE), so that even a run killed outright leaves nothing; else
// it has a name of this run's (system/temporaries.h), which a signal that
// ends the run removes, and which a later run removes once this one is over.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Why a file could not be written, in French (UTF-8).
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes);

// One file of WholeFiles on its way to its target.
struct TemporaryFile {
    static constexpr std::size_t kNotEnrolled = static_cast<std::size_t>(-1);
    std::filesystem::path target;
    dev_t device = 0;                  // the file system that holds it, its folder's
    int fd = -1;                       // an unnamed file's, until it is named
    std::filesystem::path name;        // a named file's
    std::size_t entry = kNotEnrolled;  // the name's in the registry of temporaries
    bool holdsOlder = false;           // the name holds the older file of the target
    bool created = false;              // the target was new: undoing removes it
    bool fresh = false;                // nothing had the target's name when the file was written
    bool byDescriptor = false;         // the unnamed file is named from its descriptor, not through /proc
};

// Many whole files written together, in units: the files of one picture, say,
// which replace their older files all together or not at all. Each goes to its
// temporary file at once, and the commit syncs them all in one go before
// putting each unit in place, so that a thousand files cost one wait for the
// disk, not a thousand. What is not committed is removed.
class WholeFiles {
public:
    WholeFiles() = default;
    ~WholeFiles();
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;

    struct File {
        std::filesystem::path target;
        std::string_view bytes;
    };
    struct Failure {
        std::filesystem::path target;          // the file that could not be written
        std::string reason;                    // French
        std::vector<std::filesystem::path> unit;      // every target of its unit
        std::vector<std::filesystem::path> replaced;  // those of them replaced all the same (a failed undoing)
    };

    // The temporary files of one unit, complete; or why one of them could not
    // be written, with none of them kept.
    std::optional<Failure> add(const std::vector<File>& unit);

    // Every unit added since the last commit in place; the ones that could not be.
    // A unit of several files goes in place under its folder's lock (see
    // system/folder_lock.h); `waiting` hears of a folder another run holds.
    std::vector<Failure> commit(const std::function<void(const std::filesystem::path& folder)>& waiting = {});

private:
    using Unit = std::vector<TemporaryFile>;

    // What the writing needs to know of each folder it writes in, found out once.
    struct Folder {
        dev_t device = 0;           // its file system
        bool unnamed = false;       // whether it takes unnamed files
        bool byDescriptor = false;  // and names them from their descriptors
    };

    // Nothing, and errno, when the folder cannot be looked at.
    const Folder* knownFolder(const std::filesystem::path& path);
    int openUnnamed(const std::filesystem::path& folder);
    bool nearTheLimit(int fd);
    int write(const File& file, TemporaryFile& temporary);
    void nameOpenFiles();

    std::vector<Unit> units_;
    std::map<std::filesystem::path, Folder> folders_;
    long descriptors_ = -1;  // the soft limit on open files, once asked
};

}  // namespace rt
