// DOS paths and names. The input up to its first zero is a pattern, the rest a
// name: the pattern matched against the name and compared with it, and the
// whole input taken as a DOS path on a folder of a few entries that differ by
// case. What dos_path.h promises: the path ends at its first zero, a path
// without a leading "\" (after a drive letter or not) starts from the base,
// one with it from the root, and each component is the name typed or the
// existing entry it names but for case. ".." is kept as typed, so only a path
// without it is sure to stay below the base.
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "system/cp850.h"
#include "system/dos_path.h"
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

// The characters of a name for the oracle, each a key: a well-formed UTF-8
// sequence (by the Unicode standard's table of well-formed byte sequences)
// is its character, folded to the C library's Unicode capital when both are
// in CP850 (but ı, whose capital is i's); any other byte stands alone, a key
// past Unicode.
std::vector<char32_t> characters(std::string_view text)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!utf8) fuzz::fault("no C.UTF-8 locale");
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        std::size_t length;
    };
    constexpr Form forms[] = {
        {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto wellFormed = [&](std::size_t at, const Form& form) {
        if (byte(at) < form.leadLow || byte(at) > form.leadHigh || at + form.length > text.size()) return false;
        for (std::size_t k = 1; k < form.length; ++k) {
            const unsigned char low = k == 1 ? form.secondLow : 0x80, high = k == 1 ? form.secondHigh : 0xBF;
            if (byte(at + k) < low || byte(at + k) > high) return false;
        }
        return true;
    };
    std::vector<char32_t> keys;
    for (std::size_t at = 0; at < text.size();) {
        const Form* form = nullptr;
        for (const Form& f : forms)
            if (wellFormed(at, f)) form = &f;
        if (!form) {
            keys.push_back(0x110000 + byte(at++));
            continue;
        }
        constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t u = byte(at) & kLeadBits[form->length];
        for (std::size_t k = 1; k < form->length; ++k) u = (u << 6) | (byte(at + k) & 0x3F);
        at += form->length;
        const auto capital = static_cast<char32_t>(towupper_l(static_cast<wint_t>(u), utf8));
        const bool cp850Pair = rt::unicodeToCp850(u) && rt::unicodeToCp850(capital) && u != 0x131;
        keys.push_back(cp850Pair ? capital : u);
    }
    return keys;
}

// Glob matching by table, the oracle of matchesDosPattern: "?" one character,
// "*" any run, any other character itself but for case as characters() folds it.
bool globMatches(std::string_view patternText, std::string_view nameText)
{
    const std::vector<char32_t> pattern = characters(patternText), name = characters(nameText);
    // matches[j]: pattern[0, i) matches name[0, j), row by row.
    std::vector<bool> matches(name.size() + 1, false);
    matches[0] = true;
    for (const char32_t p : pattern) {
        std::vector<bool> next(name.size() + 1, false);
        if (p == '*') {
            for (std::size_t j = 0; j <= name.size(); ++j) next[j] = matches[j] || (j > 0 && next[j - 1]);
        } else {
            for (std::size_t j = 1; j <= name.size(); ++j) next[j] = matches[j - 1] && (p == '?' || p == name[j - 1]);
        }
        matches = std::move(next);
    }
    return matches[name.size()];
}

void checkNames(std::string_view pattern, std::string_view name)
{
    if (rt::matchesDosPattern(pattern, name) != globMatches(pattern, name)) fuzz::fault("matchesDosPattern differs from a glob");
    if (rt::sameDosName(pattern, name) != (characters(pattern) == characters(name)))
        fuzz::fault("sameDosName differs from the characters folded");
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
