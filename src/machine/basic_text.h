// QuickBASIC's number and string functions, with the semantics the routines
// rely on. Strings are CP850 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// STR$: a blank or "-", then the digits.
std::string basicStr(long value);
// VAL: the number the text begins with (leading blanks skipped), else 0.
double basicVal(std::string_view text);
// CINT: the nearest integer, a half going to the even neighbour; outside the
// 16-bit range it is an overflow, a failing service.
std::int16_t cint(double value);
// INT: rounds down.
long basicInt(double value);
// LTRIM$ and RTRIM$ remove blanks only.
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);
// LEFT$ and RIGHT$: all of the text when it is shorter than n.
std::string left(std::string_view text, long n);
std::string right(std::string_view text, long n);
// PRINT USING "###": right-aligned in 3 columns; a value that does not fit is
// printed whole behind a "%".
std::string using3(long value);

}  // namespace rt
