#include "basic/literals.h"

#include <cstdio>

#include "system/cp850.h"

namespace basic {
namespace {

// One character of a name: its bytes, its reason to be refused, if any, and
// the escape that shows it when it cannot show as itself.
struct Character {
    std::string_view bytes;
    const char* fault = nullptr;
    std::string escape;
};

std::string hex(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Characters that show nothing and change how the line around them shows:
// C1 control codes, which terminals may obey, bidirectional controls (U+202E
// shows what follows it backwards), invisible spaces and joiners.
bool showsNothing(char32_t u)
{
    return (u >= 0x80 && u <= 0x9F) || u == 0xAD || u == 0x61C || u == 0x180E || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) || u == 0xFEFF || (u >= 0xFFF9 && u <= 0xFFFB);
}

// The character at `pos`, which moves past it (a byte that starts no UTF-8
// character is one by itself).
Character next(std::string_view name, std::size_t& pos)
{
    const std::size_t start = pos;
    const auto u = rt::nextUtf8(name, pos);
    if (!u) {
        ++pos;
        return {name.substr(start, 1), "un octet qui n'est pas de l'UTF-8",
                hex("\\x%02X", static_cast<unsigned char>(name[start]))};
    }
    const std::string_view bytes = name.substr(start, pos - start);
    switch (*u) {
    case '"': return {bytes, "un guillemet", {}};
    case '\n': return {bytes, "une fin de ligne", "\\n"};
    case '\r': return {bytes, "un retour chariot", "\\r"};
    case '\t': return {bytes, "une tabulation", "\\t"};
    default: break;
    }
    if (*u < 32 || *u == 127) return {bytes, "un caractère de contrôle", hex("\\x%02X", static_cast<unsigned>(*u))};
    const auto code = rt::unicodeToCp850(*u);
    const std::string escape = showsNothing(*u) ? hex("\\u{%X}", static_cast<unsigned>(*u)) : "";
    if (!code) return {bytes, "un caractère absent de la page de code 850", escape};
    // ☺, ♥, ▲...: the PC's glyphs of the control codes.
    if (*code < 32 || *code == 127) return {bytes, "un symbole que la page de code 850 code par un code de contrôle", escape};
    return {bytes, nullptr, escape};
}

// The character as a message shows it: its escape, or itself, with its
// code point when it is beyond ASCII ("œ, U+0153").
std::string shown(const Character& c)
{
    if (!c.escape.empty()) return c.escape;
    std::size_t pos = 0;
    const auto u = rt::nextUtf8(c.bytes, pos);
    return std::string(c.bytes) + (u && *u >= 128 ? hex(", U+%04X", static_cast<unsigned>(*u)) : "");
}

}  // namespace

std::optional<std::string> basicNameFault(std::string_view name)
{
    for (std::size_t pos = 0; pos < name.size();) {
        const Character c = next(name, pos);
        if (c.fault)
            return "ce nom ne peut pas s'écrire dans le code QuickBASIC : il contient " + std::string(c.fault) + " (" +
                   shown(c) + ")";
    }
    return std::nullopt;
}

std::string shownName(std::string_view name)
{
    std::string text;
    for (std::size_t pos = 0; pos < name.size();) {
        const Character c = next(name, pos);
        text += c.escape.empty() ? std::string(c.bytes) : c.escape;
    }
    return text;
}

}  // namespace basic
