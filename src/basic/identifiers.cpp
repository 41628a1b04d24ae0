/*
 * Gives out QuickBASIC names that cannot clash within one BasicNames. stem reduces a text to
 * letters and digits, cuts and numbers it until it makes unused names with every suffix, then
 * records those names in capitals; pairStem does this with the full set of suffixes of a sprite
 * pair. Sharing one object between all the names of a listing is what keeps them distinct.
 */
#include "basic/identifiers.h"

#include <algorithm>
#include <cctype>

#include "basic/dos_names.h"

namespace basic {
namespace {

// The letters and digits of `text` as a name, whole.
std::string uncut(std::string_view text)
{
    std::string name;
    for (unsigned char c : text)
        if (std::isalnum(c) && c < 128) name += static_cast<char>(name.empty() ? std::toupper(c) : std::tolower(c));
    // The name is capital first and small after, so Fn catches FN in any case: "fnord" gives
    // SFnord, "12" gives S12.
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) || name.starts_with("Fn")) name = "S" + name;
    return name;
}

}  // namespace

std::string BasicNames::stem(std::string_view text, const std::vector<std::string>& suffixes)
{
    const std::string whole = uncut(text);
    std::size_t longest = 0;
    for (const std::string& suffix : suffixes) longest = std::max(longest, suffix.size());
    // Every candidate is cut from these letters: two texts that share them
    // share their candidates, and their count of numbers tried.
    std::string key = whole.substr(0, kLongestBasicName - longest);
    // No name holds a NUL, so it keeps letters and suffixes apart in the key.
    for (const std::string& suffix : suffixes) key += '\0' + suffix;
    long& next = next_.try_emplace(key, 1).first->second;
    for (long n = next;; ++n) {
        const std::string number = n == 1 ? "" : std::to_string(n);
        // The number takes room from the letters: with a longest suffix of 10, 30 letters stay,
        // but 29 before a 2.
        const std::string candidate = whole.substr(0, kLongestBasicName - longest - number.size()) + number;
        const bool free = std::none_of(suffixes.begin(), suffixes.end(), [&](const std::string& suffix) {
            return given_.count(inCapitals(candidate + suffix)) > 0;
        });
        if (!free) continue;
        for (const std::string& suffix : suffixes) given_.insert(inCapitals(candidate + suffix));
        next = n + 1;
        return candidate;
    }
}

// Each call gives a new stem, so a pair must ask once and keep it.
std::string BasicNames::pairStem(const std::filesystem::path& file) { return stem(file.stem().string(), pairSuffixes()); }

const std::vector<std::string>& BasicNames::pairSuffixes()
{
    static const std::vector<std::string> suffixes{kSpriteSuffix,    kMaskSuffix,      std::string(kSpriteSuffix) + kDataSuffix,
                                                   std::string(kMaskSuffix) + kDataSuffix,
                                                   kTicksSuffix,     kMsSuffix,        kDurationsSuffix,
                                                   kOffsetXSuffix,   kOffsetYSuffix,   kPartSuffix,
                                                   kStartSuffix,     kPartsSuffix};
    return suffixes;
}

std::string arrayOf(const std::string& stem, bool mask) { return stem + (mask ? kMaskSuffix : kSpriteSuffix); }

std::string arrayTooLarge(long words)
{
    if (words <= kLargestArray) return {};
    return "' Attention : " + std::to_string(words) + " entiers, plus que les " + std::to_string(kLargestArray) +
           " d'un tableau de QuickBASIC (64 Ko) : sprite12 convert de son image la coupe en parties\n";
}

}  // namespace basic
