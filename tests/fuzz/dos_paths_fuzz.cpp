// DOS paths and names. The input up to its first zero is a pattern, the rest a
// name: the pattern matched against the name and compared with it, and the
// whole input taken as a DOS path on a folder of a few entries that differ by
// case. What dos_path.h promises: the path ends at its first zero, a path
// without a leading "\" (after a drive letter or not) starts from the base,
// one with it from the root, and each component is the name typed or the
// existing entry it names but for case. ".." is kept as typed, so only a path
// without it is sure to stay below the base.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/cp850.h"
#include "runtime/dos_path.h"
#include "workspace.h"

namespace {

// The base, written once: what toHost does is only to look.
const std::filesystem::path& base()
{
    static const fuzz::Workspace folder;
    static const bool written = [] {
        for (const char* name : {"SPRITES/PAL.BMP", "SPRITES/balle.spt", "Jeux/a", "JEUX/b", "ab", "AB", "\xc3\x89T\xc3\x89.BMP"})
            folder.write(name, "x");
        return true;
    }();
    (void)written;
    return folder.path();
}

// Glob matching by table, the oracle of matchesDosPattern: "?" one character,
// "*" any run, any other character itself but for the case of ASCII letters.
bool globMatches(std::string_view pattern, std::string_view name)
{
    const auto fold = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    // matches[j]: pattern[0, i) matches name[0, j), row by row.
    std::vector<bool> matches(name.size() + 1, false);
    matches[0] = true;
    for (const char p : pattern) {
        std::vector<bool> next(name.size() + 1, false);
        if (p == '*') {
            for (std::size_t j = 0; j <= name.size(); ++j) next[j] = matches[j] || (j > 0 && next[j - 1]);
        } else {
            for (std::size_t j = 1; j <= name.size(); ++j)
                next[j] = matches[j - 1] && (p == '?' || fold(p) == fold(name[j - 1]));
        }
        matches = std::move(next);
    }
    return matches[name.size()];
}

void checkNames(std::string_view pattern, std::string_view name)
{
    if (rt::matchesDosPattern(pattern, name) != globMatches(pattern, name)) fuzz::fault("matchesDosPattern differs from a glob");
    if (!rt::matchesDosPattern(name, name)) fuzz::fault("a name does not match itself as a pattern");
    if (!rt::sameDosName(name, name)) fuzz::fault("a name is not the same as itself");
    if (rt::sameDosName(pattern, name) != rt::sameDosName(name, pattern)) fuzz::fault("sameDosName is not symmetric");
    if (rt::sameDosName(pattern, name) && !rt::matchesDosPattern(pattern, name))
        fuzz::fault("the same name does not match as a pattern");
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

void checkPath(std::string_view input)
{
    const rt::DosPaths paths(base());
    const std::string_view dos = input.substr(0, input.find('\0'));
    const std::filesystem::path host = paths.toHost(input);
    if (host != paths.toHost(dos)) fuzz::fault("the path goes on past its first zero");

    std::string_view rest = dos;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) rest.remove_prefix(2);
    const std::filesystem::path start = !rest.empty() && isSeparator(rest[0]) ? std::filesystem::path("/") : base();

    std::vector<std::string> typed;
    for (std::size_t from = 0; from <= rest.size();) {
        std::size_t to = from;
        while (to < rest.size() && !isSeparator(rest[to])) ++to;
        if (to > from) typed.push_back(rt::cp850ToUtf8(rest.substr(from, to - from)));
        from = to + 1;
    }

    auto got = host.begin();
    for (const auto& part : start) {
        if (got == host.end() || *got != part) fuzz::fault(host.string() + " does not start from " + start.string());
        ++got;
    }
    std::filesystem::path folder = start;
    for (const auto& name : typed) {
        if (got == host.end()) fuzz::fault(host.string() + " lost a component of the path");
        const std::string component = got->string();
        if (name == "." || name == "..") {
            if (component != name) fuzz::fault(host.string() + " changed " + name);
        } else if (!rt::sameDosName(component, name)) {
            fuzz::fault(host.string() + ": " + component + " is not the name typed, " + name);
        } else {
            // An entry named but for case is the one found.
            std::error_code error;
            for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                if (rt::sameDosName(it->path().filename().string(), name) && !std::filesystem::exists(folder / component))
                    fuzz::fault(host.string() + ": " + component + " names no entry, where " +
                                it->path().filename().string() + " is");
        }
        folder /= component;
        ++got;
    }
    if (got != host.end()) fuzz::fault(host.string() + " has more components than the path typed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    checkNames(input.substr(0, zero), zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1));
    checkPath(input);
    return 0;
}
