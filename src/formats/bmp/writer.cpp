/*
 * Builds a whole uncompressed 4-bit bitmap in memory: headers, colour table, then pixel rows. The
 * caller must give at least width * height indices.
 */
#include "formats/bmp/writer.h"

namespace formats {
namespace {

// Appends the low `bytes` bytes of the value, least significant first, whatever the machine's own
// order: 118 over 4 bytes gives 118, 0, 0, 0.
void little(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

std::string bmp4File(long width, long height, const std::vector<std::uint8_t>& indices,
                     const std::array<BmpColour, 16>& table)
{
    constexpr std::uint32_t kPixels = 14 + 40 + 16 * 4;
    // A width of 5 takes 20 bits, padded to 4 bytes.
    const long rowBytes = bmpRowBytes(width, 4);
    const auto rows = static_cast<std::uint32_t>(rowBytes * height);
    std::string out = "BM";
    little(out, kPixels + rows, 4);
    little(out, 0, 4);
    little(out, kPixels, 4);
    little(out, 40, 4);
    little(out, static_cast<std::uint32_t>(width), 4);
    little(out, static_cast<std::uint32_t>(height), 4);  // bottom row first
    little(out, 1, 2);
    little(out, 4, 2);
    little(out, 0, 4);  // no compression
    little(out, rows, 4);
    little(out, 2835, 4);  // 72 dots an inch
    little(out, 2835, 4);
    little(out, 16, 4);
    little(out, 0, 4);
    for (const BmpColour& c : table) {
        out.push_back(static_cast<char>(c.blue));
        out.push_back(static_cast<char>(c.green));
        out.push_back(static_cast<char>(c.red));
        out.push_back(0);
    }
    for (long y = height - 1; y >= 0; --y) {
        // Starting from zeros lets each pixel be merged in with OR and leaves the padding at 0.
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        for (long x = 0; x < width; ++x) {
            // The mask keeps an index above 15 from spilling into its neighbour's half of the
            // byte.
            const std::uint8_t index = indices[static_cast<std::size_t>(y * width + x)] & 15;
            row[static_cast<std::size_t>(x / 2)] = static_cast<char>(row[static_cast<std::size_t>(x / 2)] | (x % 2 ? index : index << 4));
        }
        out += row;
    }
    return out;
}

}  // namespace formats
