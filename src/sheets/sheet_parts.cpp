/*
 * Works out how many whole frames fit a part, slices the bytes at that step and numbers the parts'
 * names.
 */
#include "sheets/sheet_parts.h"

#include <algorithm>

namespace sheets {

long framesPerPart(long frameWords) { return std::max(1L, kLargestPartWords / std::max(1L, frameWords)); }

std::vector<std::string> sheetParts(const std::string& arrays, long frameBytes)
{
    // Frames of 516 bytes are 258 words, 127 to a part, which makes 65,532 bytes.
    const std::size_t partBytes = static_cast<std::size_t>(framesPerPart(frameBytes / 2) * std::max(2L, frameBytes));
    if (arrays.size() <= partBytes) return {arrays};
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < arrays.size(); at += partBytes) parts.push_back(arrays.substr(at, partBytes));
    return parts;
}

std::string partStem(std::string stem, std::size_t part, bool cut)
{
    if (part == 0) return stem;
    const std::string number = std::to_string(part);
    constexpr std::size_t kDosStem = 8;
    // "monstres" becomes "monstre2" for part 2 and "monstr12" for part 12.
    if (cut && stem.size() + number.size() > kDosStem) stem.resize(kDosStem - number.size());
    return stem + number;
}

}  // namespace sheets
