// CP850's capitals, against the code page and the C library's Unicode, and the UTF-8 it refuses.
#include "system/cp850.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <map>
#include <string>

namespace {

// The letters CP850 has in both cases, small then capital, read off the code page.
const char* const kPairs[] = {
    "aA", "bB", "cC", "dD", "eE", "fF", "gG", "hH", "iI", "jJ", "kK", "lL", "mM", "nN", "oO", "pP", "qQ", "rR",
    "sS", "tT", "uU", "vV", "wW", "xX", "yY", "zZ", "àÀ", "áÁ", "âÂ", "ãÃ", "äÄ", "åÅ", "æÆ", "çÇ", "èÈ", "éÉ",
    "êÊ", "ëË", "ìÌ", "íÍ", "îÎ", "ïÏ", "ðÐ", "ñÑ", "òÒ", "óÓ", "ôÔ", "õÕ", "öÖ", "øØ", "ùÙ", "úÚ", "ûÛ", "üÜ",
    "ýÝ", "þÞ",
};

// Capital by small letter, as CP850 codes.
std::map<std::uint8_t, std::uint8_t> pairs()
{
    std::map<std::uint8_t, std::uint8_t> out;
    for (const char* pair : kPairs) {
        const std::string codes = rt::utf8ToCp850(pair);
        EXPECT_EQ(codes.size(), 2u) << pair;
        EXPECT_EQ(codes.find('?'), std::string::npos) << pair;
        out[static_cast<std::uint8_t>(codes[0])] = static_cast<std::uint8_t>(codes[1]);
    }
    return out;
}

TEST(Cp850Upper, EachSmallLetterGoesToItsCapitalAndTheCapitalStays)
{
    const auto capitals = pairs();
    ASSERT_EQ(capitals.size(), 56u);
    for (const auto& [small, capital] : capitals) {
        EXPECT_EQ(rt::cp850Upper(small), capital) << int(small);
        EXPECT_EQ(rt::cp850Upper(capital), capital) << int(capital);
    }
}

// ß, ÿ, µ and ı among them: no capital in CP850 but I, the capital of i.
TEST(Cp850Upper, EveryOtherCodeIsItsOwnCapital)
{
    const auto capitals = pairs();
    for (int c = 0; c < 256; ++c) {
        if (capitals.count(static_cast<std::uint8_t>(c))) continue;
        EXPECT_EQ(rt::cp850Upper(static_cast<std::uint8_t>(c)), c) << c;
    }
}

// The C library's Unicode capitals, as a check that the table above misses no
// pair: every character of CP850 whose capital is also in CP850 is in it, but
// for ı, whose capital is the ASCII I (i's own).
TEST(Cp850Upper, AgreesWithTheUnicodeCapitalsOfTheCodePage)
{
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    ASSERT_NE(utf8, static_cast<locale_t>(0));
    for (int c = 1; c < 256; ++c) {
        if (c < 32 || c == 127) continue;  // graphic symbols, no letters
        const char32_t u = rt::cp850ToUnicode(static_cast<std::uint8_t>(c));
        const auto capital = rt::unicodeToCp850(static_cast<char32_t>(towupper_l(static_cast<wint_t>(u), utf8)));
        const bool dotless = u == 0x131;
        EXPECT_EQ(rt::cp850Upper(static_cast<std::uint8_t>(c)), capital && !dotless ? *capital : c) << c;
    }
    freelocale(utf8);
}

TEST(Utf8, MalformedSequencesAreRefused)
{
    const struct { std::string text; std::optional<char32_t> first; } cases[] = {
        {"A", U'A'},
        {"\xC3\xA9", U'\u00E9'},
        {"\xE2\x95\x94", U'\u2554'},
        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
        {"\xEF\xBF\xBF", U'\uFFFF'},
        {"\xC1\x81", std::nullopt},          // overlong A
        {"\xC0\xAF", std::nullopt},          // overlong /
        {"\xE0\x81\x81", std::nullopt},      // overlong A
        {"\xF0\x80\x81\x81", std::nullopt},  // overlong A
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xC3", std::nullopt},              // cut short
        {"\xC3" "A", std::nullopt},
        {"\x80", std::nullopt},
        {"\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(rt::nextUtf8(c.text, pos), c.first) << testing::PrintToString(c.text);
        EXPECT_EQ(pos, c.first ? c.text.size() : 0u);
    }
    EXPECT_EQ(rt::utf8ToCp850("\xC1\x81" "b"), "??b");
}

}  // namespace
