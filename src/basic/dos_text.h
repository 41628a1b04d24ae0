// The lines of info --basic and --data as a file for a DOS editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace basic {

// The UTF-8 `lines`, each ended by "\n", as a DOS text file: in CP850, each
// line ended by CR LF, the last one too. Nothing, and `fault` in French
// naming the line and the character, when a character is none of CP850's or
// is a control code, which a text file would hold as something else.
std::optional<std::string> dosTextFile(std::string_view lines, std::string& fault);

// The UTF-8 `text` with the accented letters of French as their plain ones
// (é è ê ë as e, à â as a, ç as c...), for lines that must stay ASCII.
std::string withoutAccents(std::string_view text);

}  // namespace basic
