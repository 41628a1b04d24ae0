/*
 * Writes colours as "#" and six upper-case hex digits, leaving alpha out, and reads such text back
 * as register levels of six bits.
 */
#include "colours/hex.h"

#include <cstdio>

#include "colours/lab.h"

namespace colours {

std::string hexColour(const formats::Rgba& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

std::string hexColour(rt::Rgb6 c) { return hexColour({rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b), 255}); }

std::optional<rt::Rgb6> colourOfHex(const std::string& text)
{
    const std::string digits = text.starts_with('#') ? text.substr(1) : text;
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    // The check above leaves std::stoi only valid digits, so it cannot throw; "FF8000" ends as 63,
    // 32, 0.
    const auto component = [&](int i) { return static_cast<std::uint8_t>(std::stoi(digits.substr(2 * i, 2), nullptr, 16)); };
    return sixBits({component(0), component(1), component(2), 255});
}

}  // namespace colours
