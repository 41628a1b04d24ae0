// Writing a whole file so that a failure loses nothing: the bytes go to a
// temporary file in the same folder, which then replaces the target at once.
// An older file stays whole until the new one is complete, and is never left
// with a stale tail.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rt {

// Why a file could not be written, in French (UTF-8).
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeWholeFile(const std::filesystem::path& target, const std::string& bytes);

}  // namespace rt
