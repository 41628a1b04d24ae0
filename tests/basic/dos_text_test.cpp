// DOS text files: CP850 and CR LF, and what CP850 lacks refused, never replaced.
#include "basic/dos_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A DOS text file holds CP850 and CR LF: a character that CP850 lacks or that
// a text file would take for a control code is refused, never replaced.
TEST(Info, DosTextFilesTakeCp850AndRefuseWhatItLacks)
{
    const struct { const char* lines; const char* bytes; } written[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a", "a\r\n"},
        {"\xC3\xA9t\xC3\xA9 \xC3\x87\xC3\xA0 \xC3\xB1 \xC2\xA3\n", "\x82t\x82 \x80\x85 \xA4 \x9C\r\n"},
    };
    for (const auto& w : written) {
        std::string fault;
        const auto bytes = basic::dosTextFile(w.lines, fault);
        ASSERT_TRUE(bytes) << w.lines << ": " << fault;
        EXPECT_EQ(*bytes, w.bytes);
    }
    const struct { const char* lines; const char* fault; } refused[] = {
        {"bon\nprix \xE2\x82\xAC\n", "ligne 2 : « \xE2\x82\xAC » ne s'écrit pas dans la page de code 850 de DOS"},
        {"a\x01\n", "ligne 1 : « \\x01 » ne s'écrit pas dans la page de code 850 de DOS"},
        {"a\rb\n", "ligne 1 : « \\r » ne s'écrit pas dans la page de code 850 de DOS"},
        {"\n\n\xE9t\xE9\n", "ligne 3 : « \\xE9 » ne s'écrit pas dans la page de code 850 de DOS"},
        {"\xE2\x98\xBA\n", "ligne 1 : « \xE2\x98\xBA » ne s'écrit pas dans la page de code 850 de DOS"},
    };
    for (const auto& r : refused) {
        std::string fault;
        EXPECT_FALSE(basic::dosTextFile(r.lines, fault)) << r.lines;
        EXPECT_EQ(fault, r.fault);
    }
}

// French's accented letters lose their accents, and nothing else changes:
// other characters, and bytes that are no UTF-8, stay as they are.
TEST(Info, WithoutAccentsKeepsEverythingButTheAccents)
{
    const struct { const char* text; const char* plain; } cases[] = {
        {"", ""},
        {"apr\xC3\xA8s, dur\xC3\xA9\x65, \xC3\xA0 changer, premi\xC3\xA8re, l'en-t\xC3\xAAte, gar\xC3\xA7on, o\xC3\xB9",
         "apres, duree, a changer, premiere, l'en-tete, garcon, ou"},
        {"\xC3\x89T\xC3\x89 \xC3\x80 \xC3\x87" "A", "ETE A CA"},
        {"c\xC5\x93ur \xC2\xA3 \xE2\x82\xAC", "c\xC5\x93ur \xC2\xA3 \xE2\x82\xAC"},
        {"\xE9t\xE9 \xC3", "\xE9t\xE9 \xC3"},
    };
    for (const auto& c : cases) EXPECT_EQ(basic::withoutAccents(c.text), c.plain) << c.text;
}

}  // namespace
