// The folders the harnesses run in: one scratch folder for the process, a
// fresh work folder inside it for each input, and what a folder holds, to
// compare before and after a run.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run with `what` on stderr; libFuzzer keeps the input as a crash.
[[noreturn]] void fault(const std::string& what);

// Every entry below a folder by its "/"-separated relative name: a file with
// its bytes, a folder with its name ending in "/" and no bytes.
using Contents = std::map<std::string, std::string>;
Contents contents(const std::filesystem::path& folder);

// The differences between two listings, one name a line, for a fault's message.
std::string differences(const Contents& before, const Contents& after);

// A fresh empty folder for one input. When it goes, the scratch folder around
// it must hold nothing else: what a run wrote outside its folder is a fault.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the file `relative`, making its folders.
    void write(const std::string& relative, std::string_view bytes) const;
    // Writes every entry of a listing.
    void write(const Contents& entries) const;

private:
    std::filesystem::path path_;
};

// The process runs in `folder` while it lives, as a user's shell runs the
// program in the folder of the files named.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

}  // namespace fuzz
