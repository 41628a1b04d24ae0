/*
 * Looks up a pixel's colour, through the table or straight, and words in French the counts and
 * size refusals that readers give.
 */
#include "formats/picture.h"

namespace formats {

Rgba Picture::at(long x, long y) const
{
    // No range check: x and y must lie inside the picture.
    const auto pixel = static_cast<std::size_t>(y * width + x);
    if (!indexed) return colours[pixel];
    const std::uint8_t index = indices[pixel];
    return index < table.size() ? table[index] : Rgba{0, 0, 0, 255};
}

std::string counted(long n, const std::string& unit) { return std::to_string(n) + " " + unit + (n > 1 || n < -1 ? "s" : ""); }

std::optional<std::string> sizeRefusal(std::int64_t width, std::int64_t height, const PictureLimits& limits)
{
    const bool counted = limits.pixels > 0;  // else width and height alone
    const bool within = width <= limits.width && height <= limits.height;
    // The caller's own rule says more than the count of pixels.
    if (within && width > 0 && height > 0 && limits.rule)
        if (auto refusal = limits.rule(static_cast<long>(width), static_cast<long>(height))) return refusal;
    // Dividing avoids a product that could overflow, and height 0 is let through first, as nothing
    // can be divided by it: with 1,000,000 pixels allowed and height 3, width 333333 passes and
    // 333334 does not.
    if (within && (!counted || height == 0 || width <= limits.pixels / height)) return std::nullopt;
    return "image de " + std::to_string(width) + "x" + std::to_string(height) + " : trop grande (au plus " +
           std::to_string(limits.width) + "x" + std::to_string(limits.height) +
           (counted ? " et " + std::to_string(limits.pixels) + " pixels)" : ")");
}

}  // namespace formats
