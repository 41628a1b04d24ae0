#include "machine/image_array.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "system/failure.h"

namespace rt {
namespace {

// A clipped PUT may start in the middle of a group of 8 pixels, so a screen
// row meets at most one group more than it holds.
constexpr int kMostGroups = kWidth / 8 + 1;

std::uint8_t byteOfWord(std::int16_t word, bool high)
{
    const auto w = static_cast<std::uint16_t>(word);
    return static_cast<std::uint8_t>(high ? w >> 8 : w & 0xFF);
}

// Bytes [first, first + count) of the array as they lie in memory, those past
// its end as 0: the bounds are checked once for the whole run, and the bytes
// taken two at a time from the words.
void readBytes(const std::vector<std::int16_t>& words, std::size_t first, int count, std::uint8_t* out)
{
    const std::size_t stored = 2 * words.size();
    const std::size_t present = first < stored ? std::min(stored - first, static_cast<std::size_t>(count)) : 0;
    std::size_t i = 0;
    if (first % 2 != 0 && present > 0) {
        out[0] = byteOfWord(words[first / 2], true);
        i = 1;
    }
    for (; i + 2 <= present; i += 2) {
        const std::int16_t word = words[(first + i) / 2];
        out[i] = byteOfWord(word, false);
        out[i + 1] = byteOfWord(word, true);
    }
    if (i < present) out[i] = byteOfWord(words[(first + i) / 2], false);
    std::fill(out + present, out + count, 0);
}

// 8 pixels of a screen row, one colour index a byte, go through one 64-bit
// word; the i-th in memory lies at bit pixelShift(i) of it.
constexpr int pixelShift(int i) { return std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i; }

std::uint64_t loadPixels(const std::uint8_t* pixels)
{
    std::uint64_t group;
    std::memcpy(&group, pixels, sizeof group);
    return group;
}

void storePixels(std::uint64_t group, std::uint8_t* pixels) { std::memcpy(pixels, &group, sizeof group); }

// Multiplying bit 0 of each pixel's byte by this moves pixel i to bit 63-i;
// no two partial products share a bit, so nothing carries into the top byte.
constexpr std::uint64_t kGather = [] {
    std::uint64_t gather = 0;
    for (int i = 0; i < 8; ++i) gather |= std::uint64_t{1} << (63 - i - pixelShift(i));
    return gather;
}();

// Bit `plane` of 8 colours as a plane byte, the leftmost pixel in the top bit.
std::uint8_t planeByte(std::uint64_t group, int plane)
{
    return static_cast<std::uint8_t>((((group >> plane) & 0x0101010101010101) * kGather) >> 56);
}

// Byte k of an image array as it lies in memory is byte k ^ kByteSwap of the
// host's words, which keep the low byte first only on a little-endian host.
constexpr std::size_t kByteSwap = std::endian::native == std::endian::little ? 0 : 1;

#ifdef __SSE2__
static_assert(kByteSwap == 0, "SSE2 comes with a little-endian host");

// The plane rows of 16 pixels, two groups of 8, for planes 0 to 3: the two
// bytes of each as they lie in memory, the first group's first. With the
// pixels of each group in reverse order, bit 7 of pixel i of group g lands
// in bit 8g + 7 - i of a byte mask, the leftmost pixel in the top bit.
std::array<std::uint16_t, 4> planeBytePairs(const std::uint8_t* sixteen)
{
    __m128i reversed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
    reversed = _mm_shufflehi_epi16(_mm_shufflelo_epi16(reversed, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
    reversed = _mm_or_si128(_mm_slli_epi16(reversed, 8), _mm_srli_epi16(reversed, 8));
    // Shifting 16-bit lanes by 7 - plane brings bit `plane` of each byte to its bit 7.
    const auto pair = [&](int shift) {
        return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_sll_epi16(reversed, _mm_cvtsi32_si128(shift))));
    };
    return {pair(7), pair(6), pair(5), pair(4)};
}
#endif

// The inverse of planeByte for plane 0: bit 7-i of the byte as bit 0 of pixel i.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> spread{};
    for (int byte = 0; byte < 256; ++byte)
        for (int i = 0; i < 8; ++i)
            if (byte & (0x80 >> i)) spread[byte] |= std::uint64_t{1} << pixelShift(i);
    return spread;
}();

// The 8 colours that four plane bytes hold.
std::uint64_t groupColours(std::uint8_t plane0, std::uint8_t plane1, std::uint8_t plane2, std::uint8_t plane3)
{
    return kSpread[plane0] | kSpread[plane1] << 1 | kSpread[plane2] << 2 | kSpread[plane3] << 3;
}

// `combine` takes 8 pixels at a time and, for the last few, one: every mode
// works on each byte alone, so both give the same.
template <typename Combine>
void combineRow(std::uint8_t* screen, const std::uint8_t* colours, int count, Combine combine)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) storePixels(combine(loadPixels(screen + i), loadPixels(colours + i)), screen + i);
    for (; i < count; ++i) screen[i] = static_cast<std::uint8_t>(combine(screen[i], colours[i]));
}

void drawRow(std::uint8_t* screen, const std::uint8_t* colours, int count, PutMode mode)
{
    using Group = std::uint64_t;
    switch (mode) {
    case PutMode::Pset: std::copy_n(colours, count, screen); break;
    // 15 - c is c XOR 15 for c in 0-15.
    case PutMode::Preset:
        combineRow(screen, colours, count, [](Group, Group c) { return c ^ 0x0F0F0F0F0F0F0F0F; });
        break;
    case PutMode::And: combineRow(screen, colours, count, [](Group old, Group c) { return old & c; }); break;
    case PutMode::Or: combineRow(screen, colours, count, [](Group old, Group c) { return old | c; }); break;
    case PutMode::Xor: combineRow(screen, colours, count, [](Group old, Group c) { return old ^ c; }); break;
    }
}

}  // namespace

int planeRowBytes(int width) { return (width + 7) / 8; }

long imageArrayBytes(int width, int height) { return 4 + 4L * height * planeRowBytes(width); }

long imageArrayWords(int width, int height) { return imageArrayBytes(width, height) / 2; }

void getImage(const Screen& screen, int x1, int y1, int x2, int y2, IntArray& array)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 < 0 || y1 < 0 || x2 >= kWidth || y2 >= kHeight)
        throw ServiceFailure("Capture d'image hors de l'écran");
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    if (imageArrayWords(width, height) > static_cast<long>(array.size()))
        throw ServiceFailure("Tableau trop petit pour la capture d'une image de " + std::to_string(width) +
                             "x" + std::to_string(height));
    // The array holds the whole image: its words are written without a check each.
    std::int16_t* words = &array[0];
    words[0] = static_cast<std::int16_t>(width);
    words[1] = static_cast<std::int16_t>(height);
    // The plane bytes go straight to their place in the array's memory.
    auto* bytes = reinterpret_cast<std::uint8_t*>(words);
    const std::size_t rowBytes = static_cast<std::size_t>(planeRowBytes(width));
    const int fullGroups = width / 8;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pixels = &screen.pixels()[static_cast<std::size_t>(y1 + y) * kWidth + x1];
        std::uint8_t* planes = bytes + 4 + 4 * rowBytes * static_cast<std::size_t>(y);
        const auto put = [&](int plane, int group, std::uint8_t byte) {
            planes[(static_cast<std::size_t>(plane) * rowBytes + static_cast<std::size_t>(group)) ^ kByteSwap] = byte;
        };
        const auto pack = [&](int group, const std::uint8_t* eight) {
            const std::uint64_t colours = loadPixels(eight);
            for (int plane = 0; plane < 4; ++plane) put(plane, group, planeByte(colours, plane));
        };
        int group = 0;
#ifdef __SSE2__
        for (; group + 2 <= fullGroups; group += 2) {
            const auto pairs = planeBytePairs(pixels + 8 * group);
            for (int plane = 0; plane < 4; ++plane)
                std::memcpy(planes + static_cast<std::size_t>(plane) * rowBytes + group, &pairs[plane], 2);
        }
#endif
        for (; group < fullGroups; ++group) pack(group, pixels + 8 * group);
        // The last group's pixels past the width count as 0, which clears the unused bits.
        if (width % 8 != 0) {
            std::array<std::uint8_t, 8> last{};
            std::copy_n(pixels + 8 * fullGroups, width % 8, last.begin());
            pack(fullGroups, last.data());
        }
    }
}

int imagePixel(const IntArray& array, int x, int y)
{
    const int rowBytes = planeRowBytes(array.wordOr0(0));
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const long k = 4 + (static_cast<long>(y) * 4 + plane) * rowBytes + x / 8;
        if (byteOfWord(array.wordOr0(static_cast<std::size_t>(k / 2)), k % 2 != 0) & (0x80 >> (x % 8)))
            colour |= 1 << plane;
    }
    return colour;
}

void putImage(Screen& screen, int x, int y, const IntArray& array, PutMode mode)
{
    const int width = array.wordOr0(0), height = array.wordOr0(1);
    // Only what lies on the screen is visited, so a huge header costs nothing;
    // the bounds are worked out wide, so that no position overflows.
    const long firstRow = std::max(0L, -static_cast<long>(y));
    const long endRow = std::min(static_cast<long>(height), kHeight - static_cast<long>(y));
    const long firstCol = std::max(0L, -static_cast<long>(x));
    const long endCol = std::min(static_cast<long>(width), kWidth - static_cast<long>(x));
    if (firstRow >= endRow || firstCol >= endCol) return;
    const int rowBytes = planeRowBytes(width);
    const int firstGroup = static_cast<int>(firstCol / 8);
    const int groups = static_cast<int>((endCol - 1) / 8) - firstGroup + 1;
    std::array<std::uint8_t, 4 * kMostGroups> planes;
    std::array<std::uint8_t, 8 * kMostGroups> colours;
    for (long row = firstRow; row < endRow; ++row) {
        const long first = 4 + 4 * rowBytes * row + firstGroup;
        for (int plane = 0; plane < 4; ++plane)
            readBytes(array.words(), static_cast<std::size_t>(first + static_cast<long>(plane) * rowBytes), groups,
                      &planes[plane * groups]);
        for (int group = 0; group < groups; ++group)
            storePixels(groupColours(planes[group], planes[groups + group], planes[2 * groups + group],
                                     planes[3 * groups + group]),
                        &colours[8 * group]);
        drawRow(screen.writableRow(static_cast<int>(y + row)) + x + firstCol, &colours[firstCol % 8],
                static_cast<int>(endCol - firstCol), mode);
    }
}

}  // namespace rt
