// The key scripts of headless runs: every character is one ordinary key, braces
// name the others ({Enter}, {F1}, {Right*7}, {scan:N}, {code:N}, {ahead}...).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// `count` presses of one key, kept as a count until they are pressed, so that
// a short script may hold a great many presses.
struct ScriptKey {
    std::string key;     // the key string INKEY$ returns for it
    bool ahead = false;  // typed ahead: it goes into the buffer as soon as the key before it is pressed
    long count = 1;
    bool operator==(const ScriptKey&) const = default;
};

// The most presses one brace may count ({Right*1000000000}).
inline constexpr long kMostPresses = 1000000000;

class ScriptError : public std::runtime_error {
public:
    ScriptError(std::size_t position, const std::string& message);
    std::size_t position;  // of the fault, in characters from 1
};

// The presses of the script, a run of one key after another.
std::vector<ScriptKey> parseKeyScript(std::string_view utf8);

}  // namespace rt
