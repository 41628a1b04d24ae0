#include "system/cp850.h"

#include <array>

namespace rt {
namespace {

// The PC's glyphs for codes 0-31 (0 shows as a blank).
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr std::array<char32_t, 128> kHigh = {
0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0
};

constexpr char32_t kHouse = 0x2302;  // code 127

// Latin-1's small letters U+00E0-U+00FE (but U+00F7, the division sign) have
// their capital 0x20 below, and CP850 holds the whole of Latin-1: those are
// the letters whose two cases CP850 has. Letters whose capital CP850 lacks
// (ÿ, µ) or that have none (ß) stay as they are; so does ı, which DOS takes
// to I: a name typed in ASCII letters never names one with ı.
constexpr std::array<std::uint8_t, 256> kUpper = [] {
    std::array<std::uint8_t, 256> upper{};
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    for (int small = 0; small < 128; ++small) {
        const char32_t u = kHigh[small];
        if (u < 0xE0 || u > 0xFE || u == 0xF7) continue;
        for (int capital = 0; capital < 128; ++capital)
            if (kHigh[capital] == u - 0x20) upper[128 + small] = static_cast<std::uint8_t>(128 + capital);
    }
    return upper;
}();

}  // namespace

char32_t cp850ToUnicode(std::uint8_t c)
{
    if (c < 32) return kLow[c];
    if (c == 127) return kHouse;
    if (c < 128) return c;
    return kHigh[c - 128];
}

std::optional<std::uint8_t> unicodeToCp850(char32_t u)
{
    if (u < 127) return static_cast<std::uint8_t>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return static_cast<std::uint8_t>(128 + i);
    for (std::size_t i = 1; i < kLow.size(); ++i)
        if (kLow[i] == u) return static_cast<std::uint8_t>(i);
    if (u == kHouse) return 127;
    return std::nullopt;
}

std::uint8_t cp850Upper(std::uint8_t c) { return kUpper[c]; }

std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t u = 0;
    if (lead < 0x80) { u = lead; }
    else if ((lead & 0xE0) == 0xC0) { u = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { u = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { u = lead & 0x07; extra = 3; }
    else return std::nullopt;
    if (pos + extra >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        u = (u << 6) | (b & 0x3F);
    }
    // An overlong form would let "\xC1\x81" pass for "A", and no character is a
    // surrogate or lies past U+10FFFF.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (u < kLeast[extra] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return std::nullopt;
    pos += 1 + extra;
    return u;
}

std::string cp850ToUtf8(std::string_view dos)
{
    std::string out;
    for (unsigned char c : dos) {
        const char32_t u = cp850ToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string utf8ToCp850(std::string_view utf8)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto u = nextUtf8(utf8, pos);
        if (!u) { out += '?'; ++pos; continue; }
        const auto c = unicodeToCp850(*u);
        out += c ? static_cast<char>(*c) : '?';
    }
    return out;
}

}  // namespace rt
