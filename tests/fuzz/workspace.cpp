/*
 * Gives each input a clean folder and finds what a run left outside it. A single scratch folder
 * serves the whole process; each Workspace makes "w" inside it, and its destructor removes "w" and
 * then lists the scratch folder, where nothing may remain. Since the name is fixed, only one
 * Workspace may live at a time. Failures found here go through fault(), which aborts without
 * running destructors, so the folders stay on disk to be looked at.
 */
#include "workspace.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {
namespace {

// Made on first use, removed when the process ends normally (a crash leaves
// it, with the files of the input that crashed).
class Scratch {
public:
    Scratch()
    {
        // mkdtemp writes the real name over the six X's in place, so path_ is taken from `name`
        // only afterwards.
        std::string name = (std::filesystem::temp_directory_path() / "sprite12-fuzz-XXXXXX").string();
        if (!mkdtemp(name.data())) fault("mkdtemp: the scratch folder cannot be made");
        path_ = name;
    }
    ~Scratch()
    {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& scratch()
{
    static const Scratch folder;
    return folder.path();
}

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void fault(const std::string& what)
{
    std::fprintf(stderr, "\nsprite12 fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

Contents contents(const std::filesystem::path& folder)
{
    Contents found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // Indexing the map is enough to record the folder, with empty bytes. A file b.bmp in a
        // folder a gives "a/" and "a/b.bmp".
        if (entry.is_directory()) found[name + "/"];
        else found[name] = readAll(entry.path());
    }
    return found;
}

// Empty when the listings agree. A file "a" replaced by a folder of that name shows as gone "a"
// and new "a/".
std::string differences(const Contents& before, const Contents& after)
{
    std::string lines;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) lines += "  gone: " + name + "\n";
        else if (now->second != bytes) lines += "  changed: " + name + "\n";
    }
    for (const auto& entry : after)
        if (!before.contains(entry.first)) lines += "  new: " + entry.first + "\n";
    return lines;
}

Workspace::Workspace() : path_(scratch() / "w")
{
    std::filesystem::create_directory(path_);
}

Workspace::~Workspace()
{
    std::filesystem::remove_all(path_);
    const Contents left = contents(scratch());
    if (!left.empty()) fault("written outside the work folder:\n" + differences({}, left));
}

void Workspace::write(const std::string& relative, std::string_view bytes) const
{
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps, as a stream that failed to open also fails the write.
    if (!out) fault("cannot write " + file.string());
}

void Workspace::write(const Contents& entries) const
{
    for (const auto& [name, bytes] : entries) {
        if (name.ends_with('/')) std::filesystem::create_directories(path_ / name);
        else write(name, bytes);
    }
}

// The current folder belongs to the whole process, not to a thread. An InFolder declared after its
// Workspace is destroyed before it, so the process has left the folder by the time it is removed.
InFolder::InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

InFolder::~InFolder() { std::filesystem::current_path(before_); }

}  // namespace fuzz
