// The file names that the QuickBASIC lines of info --basic and --data may
// hold: a string literal ends at a `"` or at a line end, a comment at a line
// end, so a name that holds one would become code of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace basic {

// Why the UTF-8 `name` cannot stand exactly in a QuickBASIC string, in French,
// naming its first character at fault as shownName shows it (with its code
// point beyond ASCII: "œ, U+0153"); nothing when it can. A DOS editor reads
// the lines in CP850: each character must be one of CP850's, and none of the
// codes below 32 nor 127, DOS's control codes, nor a `"`. Long and accented
// names are taken as they are.
std::optional<std::string> basicNameFault(std::string_view name);

// `name` for a message: its characters as they are, accents, quotes and
// characters beyond the code page included, but those that a terminal would
// take as a command or that show nothing written as escapes: \n \r \t, \x1B
// for another control code or for a byte that is no UTF-8, \u{202E} for a C1
// control code, a bidirectional control or an invisible space. The name
// becomes no code: the lines of --basic and --data refuse it (basicNameFault).
std::string shownName(std::string_view name);

}  // namespace basic
