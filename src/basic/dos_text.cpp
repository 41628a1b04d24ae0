/*
 * Converts UTF-8 text for DOS, either whole into CP850 bytes with CR LF, stopping at the first
 * character that does not fit, or letter by letter into unaccented ones. Both functions walk the
 * text with rt::nextUtf8, whose empty result means that the byte at that place starts no
 * character.
 */
#include "basic/dos_text.h"

#include <string_view>

#include "basic/literals.h"
#include "system/cp850.h"

namespace basic {

std::optional<std::string> dosTextFile(std::string_view lines, std::string& fault)
{
    std::string bytes;
    long line = 1;
    for (std::size_t pos = 0; pos < lines.size();) {
        const std::size_t start = pos;
        const auto u = rt::nextUtf8(lines, pos);
        if (u == U'\n') {
            bytes += "\r\n";
            ++line;
            continue;
        }
        const auto code = u ? rt::unicodeToCp850(*u) : std::nullopt;
        // LF has been dealt with above, so control codes left here are faults, as are symbols that
        // CP850 files under those codes.
        if (!code || *code < 32 || *code == 127) {
            fault = "ligne " + std::to_string(line) + " : « " + shownName(lines.substr(start, u ? pos - start : 1)) +
                    " » ne s'écrit pas dans la page de code 850 de DOS";
            return std::nullopt;
        }
        bytes += static_cast<char>(*code);
    }
    // Only a last line without its LF needs this; empty input stays empty.
    if (!bytes.empty() && !bytes.ends_with("\r\n")) bytes += "\r\n";
    return bytes;
}

std::string withoutAccents(std::string_view text)
{
    // Each accented letter's plain one, lower case then capitals, at the same place.
    constexpr std::u32string_view kAccented = U"àâäçéèêëîïôöùûüÿÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸ";
    constexpr std::string_view kPlain = "aaaceeeeiioouuuyAAACEEEEIIOOUUUY";
    static_assert(kAccented.size() == kPlain.size());
    std::string plain;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto u = rt::nextUtf8(text, pos);
        // A byte that is no UTF-8 goes on as it is.
        if (!u) pos = start + 1;
        const std::size_t at = u ? kAccented.find(*u) : std::u32string_view::npos;
        if (at != std::u32string_view::npos) plain += kPlain[at];
        else plain.append(text.substr(start, pos - start));
    }
    return plain;
}

}  // namespace basic
