/*
 * Turns the text of a key script into a list of key presses, in a single pass from left to right.
 * Two places are kept: pos counts bytes and steers the reading, character counts characters and
 * goes into the errors. Ordinary characters become their CP850 byte, a braced name is tried as a
 * special form and then in namedKeys, and {ahead} yields no key but marks the next one. The first
 * fault throws ScriptError, so no partial list comes back.
 */
#include "runtime/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "runtime/cp850.h"
#include "runtime/keyboard.h"

namespace rt {
namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const std::map<std::string, std::string>& namedKeys()
{
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> k = {
            {"enter", std::string(1, code::Enter)},
            {"esc", std::string(1, code::Esc)},
            {"backspace", std::string(1, code::Backspace)},
            {"tab", std::string(1, code::Tab)},
            {"up", extendedKey(scan::Up)},
            {"down", extendedKey(scan::Down)},
            {"left", extendedKey(scan::Left)},
            {"right", extendedKey(scan::Right)},
            {"home", extendedKey(scan::Home)},
            {"end", extendedKey(scan::End)},
            {"pgup", extendedKey(scan::PgUp)},
            {"pgdn", extendedKey(scan::PgDn)},
            {"ins", extendedKey(scan::Ins)},
            {"del", extendedKey(scan::Del)},
            {"ctrl+left", extendedKey(scan::CtrlLeft)},
            {"ctrl+right", extendedKey(scan::CtrlRight)},
        };
        // Relies on F1 to F10 having consecutive scan codes: F3 is scan::F1 + 2.
        for (int f = 1; f <= 10; ++f) k["f" + std::to_string(f)] = extendedKey(scan::F1 + f - 1);
        return k;
    }();
    return keys;
}

std::optional<long> number(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: an empty one, 7x or +7 gives nothing. A minus sign is
    // accepted, so callers check the range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ScriptError::ScriptError(std::size_t pos, const std::string& message)
    : std::runtime_error("script de touches, caractère " + std::to_string(pos) + " : " + message), position(pos)
{
}

std::vector<ScriptKey> parseKeyScript(std::string_view utf8)
{
    std::vector<ScriptKey> keys;
    bool ahead = false;
    std::size_t aheadAt = 0;
    std::size_t pos = 0, character = 0;
    auto add = [&](std::string key, long times) {
        keys.push_back({std::move(key), ahead, times});
        ahead = false;
    };
    while (pos < utf8.size()) {
        ++character;
        const std::size_t start = character;
        // Tested before the single braces, or {{ would open a name. The pair is one key but two
        // characters, hence the second ++character.
        if (utf8.compare(pos, 2, "{{") == 0 || utf8.compare(pos, 2, "}}") == 0) {
            add(std::string(1, utf8[pos]), 1);
            pos += 2;
            ++character;
            continue;
        }
        if (utf8[pos] == '}') throw ScriptError(start, "« } » seule (écrire « }} » pour la touche)");
        if (utf8[pos] != '{') {
            const auto u = nextUtf8(utf8, pos);
            if (!u) throw ScriptError(start, "texte UTF-8 incorrect");
            const auto c = unicodeToCp850(*u);
            if (!c) throw ScriptError(start, "caractère absent de la page de code 850");
            add(std::string(1, static_cast<char>(*c)), 1);
            continue;
        }
        const auto close = utf8.find('}', pos);
        if (close == std::string_view::npos) throw ScriptError(start, "« { » sans « } »");
        const std::string_view inside = utf8.substr(pos + 1, close - pos - 1);
        // {Up} at character 1 adds 2 + 1 and ends at 4. Bytes do for characters here, since a name
        // outside ASCII is refused below.
        character += inside.size() + 1;
        pos = close + 1;

        std::string_view name = inside;
        long times = 1;
        // {Right*7} splits into the name Right and 7 presses; without a star the count stays 1.
        if (const auto star = inside.rfind('*'); star != std::string_view::npos) {
            const auto n = number(inside.substr(star + 1));
            if (!n || *n < 1 || *n > kMostPresses)
                throw ScriptError(start, "nombre de répétitions incorrect dans {" + std::string(inside) +
                                             "} (de 1 à " + std::to_string(kMostPresses) + ")");
            times = *n;
            name = inside.substr(0, star);
        }
        const std::string key = lower(name);
        if (key == "ahead") {
            if (times != 1) throw ScriptError(start, "{ahead} ne se répète pas");
            ahead = true;
            aheadAt = start;
        } else if (key.starts_with("scan:") || key.starts_with("code:")) {
            // Both prefixes are 5 characters long, and the first letter then tells them apart:
            // {code:65} is the one-byte key A, {scan:72} the extended key of scan code 72.
            const auto n = number(std::string_view(key).substr(5));
            if (!n || *n < 0 || *n > 255) throw ScriptError(start, "code incorrect dans {" + std::string(inside) + "} (0 à 255)");
            add(key[0] == 's' ? extendedKey(static_cast<int>(*n)) : std::string(1, static_cast<char>(*n)), times);
        } else if (const auto found = namedKeys().find(key); found != namedKeys().end()) {
            add(found->second, times);
        } else {
            throw ScriptError(start, "touche inconnue {" + std::string(inside) + "}");
        }
    }
    // The reading is at the end by now, so the error points to the place kept in aheadAt.
    if (ahead) throw ScriptError(aheadAt, "{ahead} sans touche après lui");
    return keys;
}

}  // namespace rt
