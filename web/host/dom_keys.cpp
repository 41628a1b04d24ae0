/*
 * Turns the browser's name of a pressed key into the string the program reads, or into nothing
 * when the program has no such key. Modifiers are settled first, then the names in the two tables,
 * then F1 to F10. What is left must be one character that code page 850 holds.
 */
#include "host/dom_keys.h"

#include <algorithm>
#include <array>

#include "machine/keyboard.h"
#include "system/cp850.h"

namespace web {
namespace {

// A key by the browser's name of it: its scan code, or its character code.
struct Named {
    std::string_view name;
    int value;
};

constexpr std::array<Named, 10> kExtended{{{"Home", rt::scan::Home},
                                           {"ArrowUp", rt::scan::Up},
                                           {"PageUp", rt::scan::PgUp},
                                           {"ArrowLeft", rt::scan::Left},
                                           {"ArrowRight", rt::scan::Right},
                                           {"End", rt::scan::End},
                                           {"ArrowDown", rt::scan::Down},
                                           {"PageDown", rt::scan::PgDn},
                                           {"Insert", rt::scan::Ins},
                                           {"Delete", rt::scan::Del}}};

constexpr std::array<Named, 4> kOrdinary{{{"Enter", rt::code::Enter},
                                          {"Backspace", rt::code::Backspace},
                                          {"Escape", rt::code::Esc},
                                          {"Tab", rt::code::Tab}}};

template <std::size_t N>
std::optional<int> valueOf(const std::array<Named, N>& table, std::string_view key)
{
    const auto found = std::find_if(table.begin(), table.end(), [&](const Named& k) { return k.name == key; });
    if (found == table.end()) return std::nullopt;
    return found->value;
}

// The code is one byte of code page 850, so é is the single byte 130, not its two bytes of UTF-8.
std::string ordinaryKey(int code) { return std::string(1, static_cast<char>(code)); }

// The one character `key` is, or nothing when it names a key.
std::optional<char32_t> character(std::string_view key)
{
    std::size_t pos = 0;
    const auto u = rt::nextUtf8(key, pos);
    // A name such as "Home" decodes to H with pos at 1, short of its 4 bytes, so it is no
    // character.
    if (!u || pos != key.size()) return std::nullopt;
    return u;
}

}  // namespace

std::optional<std::string> keyOfDomKey(std::string_view key, Held held)
{
    if (held.altOrMeta) return std::nullopt;
    // This branch returns on every path, so Ctrl with Home or with a letter never reaches the
    // tables below.
    if (held.ctrl) {
        if (key == "ArrowLeft") return rt::extendedKey(rt::scan::CtrlLeft);
        if (key == "ArrowRight") return rt::extendedKey(rt::scan::CtrlRight);
        return std::nullopt;
    }
    if (const auto code = valueOf(kOrdinary, key)) return ordinaryKey(*code);
    if (const auto scanCode = valueOf(kExtended, key)) return rt::extendedKey(*scanCode);
    // The ten scan codes follow one another: F10 is F1 + 9. F11 matches none and is then refused
    // as more than one character.
    for (int f = 1; f <= 10; ++f)
        if (key == "F" + std::to_string(f)) return rt::extendedKey(rt::scan::F1 + f - 1);

    const auto u = character(key);
    if (!u || *u < 32 || *u == 127) return std::nullopt;
    if (const auto c = rt::unicodeToCp850(*u)) return ordinaryKey(*c);
    return std::nullopt;
}

}  // namespace web
