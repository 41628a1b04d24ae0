// DOS paths on the host. The program builds paths such as ".\SPRITES\PAL.BMP":
// "\" separates folders, each component is matched against what exists without
// regard to case (see sameDosName), a new name is taken as typed, and a path
// ends at its first zero character. A drive letter names the host's root ("C:\JEUX" is /JEUX,
// "C:JEUX" is JEUX in the current folder), whatever the letter.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

class DosPaths {
public:
    // Relative DOS paths start from `base`, the folder the program runs in.
    explicit DosPaths(std::filesystem::path base) : base_(std::move(base)) {}

    std::filesystem::path toHost(std::string_view dos) const;
    const std::filesystem::path& base() const { return base_; }

private:
    std::filesystem::path base_;
};

// Compares two host names (UTF-8) as DOS compares names: without regard to
// case for the letters CP850 has in both cases, ASCII and accented alike (e
// and E, é and É, ç and Ç; see cp850Upper). Any other character, and each
// byte that is not UTF-8, equals only itself.
bool sameDosName(std::string_view a, std::string_view b);

// A DOS wildcard pattern ("*.bmp", "A?.SPT") against a host name, both UTF-8,
// with the folding of sameDosName: "?" is one character, "*" any run.
bool matchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace rt
