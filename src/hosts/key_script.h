// The key scripts of headless runs: every character is one ordinary key, braces
// name the others ({Enter}, {F1}, {Right*7}, {scan:N}, {code:N}, {ahead}...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// `count` presses of one key, kept as a count until they are pressed: four
// bytes a run, however many presses it holds, and a run is at least one
// character of the script.
struct ScriptKey {
    std::uint32_t code : 8 = 0;      // the character, or the scan code of an extended key
    std::uint32_t extended : 1 = 0;  // INKEY$ gives the zero character, then `code`
    std::uint32_t ahead : 1 = 0;     // typed ahead: it goes into the buffer as soon as the key before it is pressed
    std::uint32_t count : 22 = 1;

    // The key string INKEY$ returns for it.
    std::string key() const;
    bool operator==(const ScriptKey&) const = default;
};
static_assert(sizeof(ScriptKey) == 4);

// The most presses one brace may count ({Right*100000}): more than any screen
// needs, and a fraction of a second of a headless run.
inline constexpr long kMostPresses = 100000;

// The most presses of a whole script: some 25 seconds of a headless run, so
// that no script keeps a run going for hours.
inline constexpr long kMostScriptPresses = 10000000;

// The longest script --keys-file reads, in bytes (4 Mio).
inline constexpr std::size_t kMostScriptBytes = 4 * 1024 * 1024;

class ScriptError : public std::runtime_error {
public:
    ScriptError(std::size_t position, const std::string& message);
    std::size_t position;  // of the fault, in characters from 1
};

// The presses of the script, a run of one key after another; keys repeated
// one after another make one run.
std::vector<ScriptKey> parseKeyScript(std::string_view utf8);

}  // namespace rt
