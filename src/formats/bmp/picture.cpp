// A bitmap's pixel rows as the commands take every picture: top row first, one
// index or one colour a pixel.
#include <bit>

#include "formats/bmp/reader.h"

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
    return "BMP de " + counted(b.bits, "bit") + (alpha ? " avec alpha" : "");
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
    p.colourZeroClear = b.bits == 4;
    const auto pixels = static_cast<std::size_t>(p.width * p.height);
    const long rowBytes = bmpRowBytes(b.width, b.bits);
    // Row y from the top; the rows are stored bottom row first.
    const auto row = [&](long y) {
        return reinterpret_cast<const unsigned char*>(b.rows.data()) + (p.height - 1 - y) * rowBytes;
    };

    if (p.indexed) {
        for (const auto& c : b.colours) p.table.push_back({c.red, c.green, c.blue, 255});
        p.indices.resize(pixels);
        // 1, 4 or 8 bits: 8, 2 or 1 pixels a byte, the leftmost in the high bits.
        const int perByteShift = b.bits == 1 ? 3 : b.bits == 4 ? 1 : 0, valueMask = (1 << b.bits) - 1;
        const long last = (1L << perByteShift) - 1;
        std::uint8_t* out = p.indices.data();
        // A local width: the bytes stored through `out` could be p's own, so
        // p.width would be read again at every pixel.
        const long width = p.width;
        for (long y = 0; y < p.height; ++y) {
            const unsigned char* bytes = row(y);
            if (b.bits == 4) {
                // The common case, a byte at a time.
                for (long x = 0; x + 1 < width; x += 2, ++bytes) *out++ = *bytes >> 4, *out++ = *bytes & 15;
                if (width % 2) *out++ = *bytes >> 4;
                continue;
            }
            for (long x = 0; x < width; ++x) {
                const int shift = b.bits * static_cast<int>(last - (x & last));
                *out++ = static_cast<std::uint8_t>(bytes[x >> perByteShift] >> shift & valueMask);
            }
        }
        return p;
    }

    p.colours.resize(pixels);
    Rgba* out = p.colours.data();
    if (b.bits == 24) {
        for (long y = 0; y < p.height; ++y) {
            const unsigned char* bytes = row(y);
            for (long x = 0; x < p.width; ++x, bytes += 3) *out++ = {bytes[2], bytes[1], bytes[0], 255};
        }
        return p;
    }
    const Channel red(b.masks.red), green(b.masks.green), blue(b.masks.blue), alpha(b.masks.alpha);
    for (long y = 0; y < p.height; ++y) {
        const unsigned char* bytes = row(y);
        for (long x = 0; x < p.width; ++x, bytes += 4) {
            const std::uint32_t word = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
            *out++ = {red(word), green(word), blue(word), p.alpha ? alpha(word) : std::uint8_t{255}};
        }
    }
    return p;
}

}  // namespace formats
