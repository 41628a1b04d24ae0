// What the system's errors mean, in French: the one table every message that
// names a file takes its reason from, so that no English reaches the user.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace rt {

// The reason for `error` (an errno value).
std::string systemReason(int error);

// The same for a file that could not be opened or created at `path`: a
// missing file tells a missing folder from a missing name.
std::string reasonFor(int error, const std::filesystem::path& path);

// Why a file of `mode` (st_mode) cannot be read as a file: it is a folder, or
// no regular file (a pipe would block a reading for ever); nothing when it is
// a regular file.
std::optional<std::string> notAFile(mode_t mode);

// Why `path` cannot be read as a file, before anything opens it: it is not
// there, it is a folder, or it is no regular file (a pipe would block a
// reading for ever); nothing when it is a regular file.
std::optional<std::string> notAReadableFile(const std::filesystem::path& path);

}  // namespace rt
