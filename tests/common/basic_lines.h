// The words of a QuickBASIC line as the tests read the listings: without
// case, without the spaces around it, without its comment.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace basiclines {

inline std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

inline std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The line without its comment: from a ' outside a string, or a REM.
inline std::string code(const std::string& line)
{
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') inString = !inString;
        else if (!inString && line[i] == '\'') return trimmed(line.substr(0, i));
    }
    const std::string kept = trimmed(line);
    return upper(kept) == "REM" || upper(kept).starts_with("REM ") ? "" : kept;
}

}  // namespace basiclines
