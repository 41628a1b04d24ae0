// The key scripts of headless runs: every character is one ordinary key, braces
// name the others ({Enter}, {F1}, {Right*7}, {scan:N}, {code:N}, {ahead}...).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct ScriptKey {
    std::string key;     // the key string INKEY$ returns for it
    bool ahead = false;  // typed ahead: it goes into the buffer as soon as the key before it is pressed
    bool operator==(const ScriptKey&) const = default;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(std::size_t position, const std::string& message);
    std::size_t position;  // of the fault, in characters from 1
};

std::vector<ScriptKey> parseKeyScript(std::string_view utf8);

}  // namespace rt
