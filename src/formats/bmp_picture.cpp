// A bitmap's pixel rows as the commands take every picture: top row first, one
// index or one colour a pixel.
#include <bit>

#include "formats/bmp.h"

namespace formats {
namespace {

// One component of a 32-bit pixel: the bits its mask selects, taken to 0-255
// whatever their number (a 5-bit field's 31 gives 255, a 10-bit field's 1023 too).
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), top_(mask >> shift_)
    {
    }
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (top_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((value * 255 + top_ / 2) / top_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t top_;
};

std::string kindOf(const Bmp& b, bool alpha)
{
    return "BMP de " + std::to_string(b.bits) + (b.bits > 1 ? " bits" : " bit") + (alpha ? " avec alpha" : "");
}

}  // namespace

Picture bmpPicture(const Bmp& b)
{
    Picture p;
    p.width = b.width;
    p.height = b.rowCount();
    p.indexed = b.bits <= 8;
    p.alpha = b.bits == 32 && b.masks.alpha != 0;
    p.kind = kindOf(b, p.alpha);
    const auto pixels = static_cast<std::size_t>(p.width * p.height);
    const long rowBytes = bmpRowBytes(b.width, b.bits);
    const auto byteAt = [&](long y, long at) {
        // The rows are stored bottom row first.
        return static_cast<unsigned char>(b.rows[static_cast<std::size_t>((p.height - 1 - y) * rowBytes + at)]);
    };

    if (p.indexed) {
        for (const auto& c : b.colours) p.table.push_back({c.red, c.green, c.blue, 255});
        p.indices.reserve(pixels);
        const int perByte = 8 / b.bits, valueMask = (1 << b.bits) - 1;
        for (long y = 0; y < p.height; ++y)
            for (long x = 0; x < p.width; ++x) {
                // The leftmost pixel in the high bits of its byte.
                const int shift = 8 - b.bits * (1 + static_cast<int>(x % perByte));
                p.indices.push_back(static_cast<std::uint8_t>(byteAt(y, x / perByte) >> shift & valueMask));
            }
        return p;
    }

    p.colours.reserve(pixels);
    if (b.bits == 24) {
        for (long y = 0; y < p.height; ++y)
            for (long x = 0; x < p.width; ++x)
                p.colours.push_back({byteAt(y, 3 * x + 2), byteAt(y, 3 * x + 1), byteAt(y, 3 * x), 255});
        return p;
    }
    const Channel red(b.masks.red), green(b.masks.green), blue(b.masks.blue), alpha(b.masks.alpha);
    for (long y = 0; y < p.height; ++y)
        for (long x = 0; x < p.width; ++x) {
            const std::uint32_t word = byteAt(y, 4 * x) | byteAt(y, 4 * x + 1) << 8 | byteAt(y, 4 * x + 2) << 16 |
                                       static_cast<std::uint32_t>(byteAt(y, 4 * x + 3)) << 24;
            p.colours.push_back({red(word), green(word), blue(word), p.alpha ? alpha(word) : std::uint8_t{255}});
        }
    return p;
}

}  // namespace formats
