#include "sheets/sheet_parts.h"

#include <algorithm>

namespace sheets {

long framesPerPart(long frameWords) { return std::max(1L, kLargestPartWords / std::max(1L, frameWords)); }

std::vector<std::string> sheetParts(const std::string& arrays, long frameBytes)
{
    const std::size_t partBytes = static_cast<std::size_t>(framesPerPart(frameBytes / 2) * std::max(2L, frameBytes));
    if (arrays.size() <= partBytes) return {arrays};
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < arrays.size(); at += partBytes) parts.push_back(arrays.substr(at, partBytes));
    return parts;
}

}  // namespace sheets
