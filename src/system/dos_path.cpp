#include "system/dos_path.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "system/cp850.h"

namespace rt {
namespace {

// A byte that is not UTF-8 gets a key past Unicode: it equals only itself.
constexpr char32_t kStrayByte = 0x110000;

// A name as DOS compares it, one key per character: a character of CP850 is
// the Unicode of its capital there, any other character itself, and each byte
// that is not UTF-8 a key of its own.
std::vector<char32_t> dosKeys(std::string_view utf8)
{
    std::vector<char32_t> keys;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto u = nextUtf8(utf8, pos);
        if (!u) {
            keys.push_back(kStrayByte + static_cast<unsigned char>(utf8[pos++]));
            continue;
        }
        const auto code = unicodeToCp850(*u);
        keys.push_back(code && cp850Upper(*code) != *code ? cp850ToUnicode(cp850Upper(*code)) : *u);
    }
    return keys;
}

// The name of an entry of `folder` that is `wanted` but for case, or `wanted`
// itself when nothing matches (a new file keeps the name as typed).
std::string existingName(const std::filesystem::path& folder, const std::string& wanted)
{
    std::error_code error;
    if (std::filesystem::exists(folder / wanted, error)) return wanted;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (sameDosName(name, wanted)) matches.push_back(name);
    }
    if (matches.empty()) return wanted;
    std::sort(matches.begin(), matches.end());  // the same choice every time when several differ only by case
    return matches.front();
}

}  // namespace

bool sameDosName(std::string_view a, std::string_view b) { return dosKeys(a) == dosKeys(b); }

bool matchesDosPattern(std::string_view patternText, std::string_view nameText)
{
    const std::vector<char32_t> pattern = dosKeys(patternText), name = dosKeys(nameText);
    // Iterative glob with backtracking on the last "*".
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // A "*" of the pattern is a wildcard even facing a "*" of the name.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::filesystem::path DosPaths::toHost(std::string_view dos) const
{
    dos = dos.substr(0, dos.find('\0'));
    std::filesystem::path host = base_;
    if (dos.size() >= 2 && dos[1] == ':' && std::isalpha(static_cast<unsigned char>(dos[0]))) {
        dos.remove_prefix(2);
        if (!dos.empty() && (dos[0] == '\\' || dos[0] == '/')) host = "/";
    } else if (!dos.empty() && (dos[0] == '\\' || dos[0] == '/')) {
        host = "/";
    }
    std::size_t start = 0;
    while (start <= dos.size()) {
        const std::size_t end = std::min(dos.find_first_of("\\/", start), dos.size());
        const std::string component = cp850ToUtf8(dos.substr(start, end - start));
        start = end + 1;
        if (component.empty()) continue;
        if (component == "." || component == "..") host /= component;
        else host /= existingName(host, component);
    }
    return host;
}

}  // namespace rt
