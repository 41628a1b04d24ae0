// The key string a press on the page brings the program: what the window
// brings for the same press, from the browser's own name of the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

// What is held with the key. AltGr, which types characters, is none of them.
struct Held {
    bool ctrl = false;
    bool altOrMeta = false;
};

// `key` is KeyboardEvent.key: a character ("a", "é", "7" with Num Lock on) or
// a name ("Enter", "ArrowLeft", "F1", "Home" from the keypad with Num Lock
// off). Nothing when the press is no key of the program: characters the code
// page lacks, and the browser's shortcuts (Alt or Meta with any key, Ctrl
// with any key but Left and Right), which the browser keeps.
std::optional<std::string> keyOfDomKey(std::string_view key, Held held);

}  // namespace web
