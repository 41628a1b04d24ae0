/*
 * Parses a key script into a compact list of runs. The text is walked once from left to right, and
 * each item, be it a doubled brace, a plain character or a braced name, becomes a key and a number
 * of presses. A local helper joins it to the run before it when they match. A fault throws a
 * ScriptError with the position where the item at fault starts.
 */
#include "hosts/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "machine/keyboard.h"
#include "system/cp850.h"

namespace rt {
namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A key as a script names it: an ordinary key by its code, an extended key by its scan code.
struct Key {
    std::uint8_t code;
    bool extended;
};

Key ordinary(int c) { return {static_cast<std::uint8_t>(c), false}; }
Key extended(int scanCode) { return {static_cast<std::uint8_t>(scanCode), true}; }

// Built once, at the first call. The names are in lower case because the parser lowers a name
// before looking it up, so a new entry must be too.
const std::map<std::string, Key>& namedKeys()
{
    static const std::map<std::string, Key> keys = [] {
        std::map<std::string, Key> k = {
            {"enter", ordinary(code::Enter)},
            {"esc", ordinary(code::Esc)},
            {"backspace", ordinary(code::Backspace)},
            {"tab", ordinary(code::Tab)},
            {"up", extended(scan::Up)},
            {"down", extended(scan::Down)},
            {"left", extended(scan::Left)},
            {"right", extended(scan::Right)},
            {"home", extended(scan::Home)},
            {"end", extended(scan::End)},
            {"pgup", extended(scan::PgUp)},
            {"pgdn", extended(scan::PgDn)},
            {"ins", extended(scan::Ins)},
            {"del", extended(scan::Del)},
            {"ctrl+left", extended(scan::CtrlLeft)},
            {"ctrl+right", extended(scan::CtrlRight)},
        };
        // This relies on the ten scan codes being consecutive: "f3" gets scan::F1 + 2.
        for (int f = 1; f <= 10; ++f) k["f" + std::to_string(f)] = extended(scan::F1 + f - 1);
        return k;
    }();
    return keys;
}

// Accepts a decimal number only if it fills the whole text: "", "7x", "+7" and a value too large
// for a long all give nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<long> number(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ScriptKey::key() const
{
    // The length of 1 is explicit, so code 0 gives a string of one zero character and not an empty
    // one.
    return extended ? extendedKey(static_cast<int>(code)) : std::string(1, static_cast<char>(code));
}

ScriptError::ScriptError(std::size_t pos, const std::string& message)
    : std::runtime_error("script de touches, caractère " + std::to_string(pos) + " : " + message), position(pos)
{
}

std::vector<ScriptKey> parseKeyScript(std::string_view utf8)
{
    std::vector<ScriptKey> keys;
    bool ahead = false;
    std::size_t aheadAt = 0;
    // `pos` is an offset in bytes, while `character` counts characters for the error messages: a
    // plain "é" moves the first by 2 and the second by 1. `start` is the number of the item's
    // first character.
    std::size_t pos = 0, character = 0, start = 0;
    long presses = 0;
    auto add = [&](Key key, long times) {
        // The total is checked before anything is stored. One item adds at most kMostPresses, so
        // the sum passes the limit by little and cannot overflow.
        presses += times;
        if (presses > kMostScriptPresses)
            throw ScriptError(start, "plus de " + std::to_string(kMostScriptPresses) + " touches en tout dans le script");
        const ScriptKey run{key.code, key.extended, ahead, static_cast<std::uint32_t>(times)};
        // A key right after the same key, typed ahead or not as it was, only
        // makes its run longer: the presses are the same, one after another
        // (and keys typed ahead past a full buffer are lost either way).
        constexpr long kLongestRun = (1L << 22) - 1;  // what the 22 bits of a count hold
        // "{Right*7}{Right}" makes one run of 8, but "a{ahead}a" makes two, since `ahead` differs.
        ScriptKey* last = keys.empty() ? nullptr : &keys.back();
        if (last && last->code == run.code && last->extended == run.extended && last->ahead == run.ahead &&
            last->count + times <= kLongestRun)
            last->count = static_cast<std::uint32_t>(last->count + times);
        else
            keys.push_back(run);
        // The mark covers one item only: in "{ahead}{Right*7}{Up}" the seven presses are typed
        // ahead and {Up} is not.
        ahead = false;
    };
    while (pos < utf8.size()) {
        ++character;
        start = character;
        // Doubled braces are tested first, or "{{" would be taken for the start of a name. At the
        // last byte the comparison sees a single character and fails, so a lone brace goes on to
        // the tests below.
        if (utf8.compare(pos, 2, "{{") == 0 || utf8.compare(pos, 2, "}}") == 0) {
            add(ordinary(static_cast<unsigned char>(utf8[pos])), 1);
            pos += 2;
            ++character;
            continue;
        }
        if (utf8[pos] == '}') throw ScriptError(start, "« } » seule (écrire « }} » pour la touche)");
        if (utf8[pos] != '{') {
            // Nothing else moves `pos` for a plain character, so the loop depends on nextUtf8
            // advancing it.
            const auto u = nextUtf8(utf8, pos);
            if (!u) throw ScriptError(start, "texte UTF-8 incorrect");
            const auto c = unicodeToCp850(*u);
            if (!c) throw ScriptError(start, "caractère absent de la page de code 850");
            add(ordinary(*c), 1);
            continue;
        }
        const auto close = utf8.find('}', pos);
        if (close == std::string_view::npos) throw ScriptError(start, "« { » sans « } »");
        const std::string_view inside = utf8.substr(pos + 1, close - pos - 1);
        character += inside.size() + 1;
        pos = close + 1;

        std::string_view name = inside;
        long times = 1;
        // "{Right*7}" splits into the name "Right" and 7 presses. Without a star the whole inside
        // is the name, pressed once.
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
            // Both prefixes are five characters long, so the number starts at 5 for either, and
            // the first letter tells them apart below. "{scan:59*2}" is two presses of the
            // extended key 59.
            const auto n = number(std::string_view(key).substr(5));
            if (!n || *n < 0 || *n > 255) throw ScriptError(start, "code incorrect dans {" + std::string(inside) + "} (0 à 255)");
            add(key[0] == 's' ? extended(static_cast<int>(*n)) : ordinary(static_cast<int>(*n)), times);
        } else if (const auto found = namedKeys().find(key); found != namedKeys().end()) {
            add(found->second, times);
        } else {
            throw ScriptError(start, "touche inconnue {" + std::string(inside) + "}");
        }
    }
    // add() clears the flag, so if it is still set here no key followed the mark.
    if (ahead) throw ScriptError(aheadAt, "{ahead} sans touche après lui");
    keys.shrink_to_fit();  // the script lives as long as the run
    return keys;
}

}  // namespace rt
