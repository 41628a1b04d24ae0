// Writing a whole file so that a failure loses nothing: the bytes go to a
// temporary file in the same folder, which then replaces the target at once.
// An older file stays whole until the new one is complete, and is never left
// with a stale tail.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

// Why a file could not be written, in French (UTF-8).
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes);

// Many whole files written together: each goes to its temporary file at
// once, and the commit syncs them all in one go before renaming each over its
// target, so that a thousand files cost one wait for the disk, not a thousand.
// What is not committed is removed.
class WholeFiles {
public:
    WholeFiles() = default;
    ~WholeFiles();
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;

    // The temporary file of `target`, complete; throws WriteFailure.
    void add(const std::filesystem::path& target, const std::string& bytes);

    struct Failure {
        std::filesystem::path target;
        std::string reason;  // French
    };
    // Every file added since the last commit in place; the ones that could not be.
    std::vector<Failure> commit();

private:
    struct Pending {
        std::filesystem::path target, temporary;
    };
    std::vector<Pending> pending_;
};

}  // namespace rt
