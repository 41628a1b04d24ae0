#include "formats/picture.h"

namespace formats {

Rgba Picture::at(long x, long y) const
{
    const auto pixel = static_cast<std::size_t>(y * width + x);
    if (!indexed) return colours[pixel];
    const std::uint8_t index = indices[pixel];
    return index < table.size() ? table[index] : Rgba{0, 0, 0, 255};
}

}  // namespace formats
