// Everything the program prints, reads and builds is a string of CP850 bytes,
// as it was under DOS; these helpers cross to and from the host's UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The Unicode character that CP850 code `c` shows on screen. Codes 1-31 and 127
// are the PC's graphic symbols (24 an arrow up, 25 an arrow down...), 0 a blank.
char32_t cp850ToUnicode(std::uint8_t c);

// The CP850 code of a Unicode character, if the code page has it: ASCII (control
// characters included) maps to itself, the PC's graphic symbols to 1-31 and 127.
std::optional<std::uint8_t> unicodeToCp850(char32_t u);

// DOS's capital of CP850 code `c`, for names compared without regard to case:
// the ASCII letters and the accented letters that CP850 has in both cases
// (é É, ç Ç, ñ Ñ, ø Ø...). Every other code is its own capital.
std::uint8_t cp850Upper(std::uint8_t c);

// Decodes one UTF-8 sequence at `pos` and moves `pos` past it; nullopt on bad UTF-8
// (a cut or overlong sequence, a surrogate, a code past U+10FFFF).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

std::string cp850ToUtf8(std::string_view dos);
// Characters that CP850 lacks become "?".
std::string utf8ToCp850(std::string_view utf8);

}  // namespace rt

// "Opération terminée"_dos: a text of the program written in UTF-8 in the source,
// handed to the machine in CP850.
inline std::string operator""_dos(const char* text, std::size_t length)
{
    return rt::utf8ToCp850(std::string_view(text, length));
}
