/*
 * Converts between numbers and text and cuts strings, each function working on its arguments alone
 * with no shared state. Text that is no number gives 0 and lengths of zero or less give an empty
 * string; only the 16-bit conversion throws.
 */
#include "machine/basic_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "system/failure.h"

namespace rt {

std::string basicStr(long value)
{
    return (value < 0 ? "-" : " ") + std::to_string(std::labs(value));
}

double basicVal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Only the characters accepted here reach strtod, so forms it would take by itself, such as
    // "inf" or hexadecimal, never do.
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') { number += c; digits = true; }
        else if (c == '.' && !point) { number += c; point = true; }
        else break;
    }
    if (!digits) return 0;
    // An exponent counts only when digits follow it.
    if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        // Either exponent letter becomes "e", since strtod does not know D: "1.5D2" gives 150.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
        const std::size_t firstDigit = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
        if (j > firstDigit) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

std::int16_t cint(double value)
{
    const double nearest = std::nearbyint(value);  // the default rounding mode goes to even on a half
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The test
    // follows the rounding: 32767.4 passes, 32767.5 becomes 32768 and fails.
    if (!(nearest >= -32768.0 && nearest <= 32767.0))
        throw ServiceFailure("Dépassement de capacité");
    return static_cast<std::int16_t>(nearest);
}

long basicInt(double value) { return static_cast<long>(std::floor(value)); }

std::string ltrim(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string rtrim(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string left(std::string_view text, long n)
{
    // Without this test a negative n would turn into a huge size in the cast and return the whole
    // text.
    if (n <= 0) return {};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string right(std::string_view text, long n)
{
    if (n <= 0) return {};
    const auto count = std::min(text.size(), static_cast<std::size_t>(n));
    return std::string(text.substr(text.size() - count));
}

std::string using3(long value)
{
    std::string digits = std::to_string(value);
    // The minus sign takes a column: -12 fits, -100 gives "%-100".
    if (digits.size() > 3) return "%" + digits;
    return std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace rt
