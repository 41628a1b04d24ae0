// What the machine asks of the world around it: showing the picture and
// bringing keys. The window and the headless run are the two hosts.
#pragma once

#include <optional>
#include <string_view>

#include "machine/keyboard.h"
#include "machine/screen.h"

namespace rt {

// What a host shows: the picture and, during line entry, the cell of the cursor.
struct Frame {
    const Screen& screen;
    std::optional<std::pair<int, int>> inputCursor;  // row, column
};

class Host {
public:
    virtual ~Host() = default;

    // Every look at the keyboard: show the frame and move the keys the user has
    // typed into the buffer. Never waits.
    virtual void look(const Frame& frame, Keyboard& keyboard) = 0;

    // The program waits for a key or a line and the buffer is empty: the window
    // sleeps until something happens (it may return with no key), the headless
    // run presses its next key or throws KeysExhausted.
    virtual void waitForInput(const Frame& frame, Keyboard& keyboard) = 0;

    // A pause of `seconds` (at least 1) with the buffer empty: it ends early on a
    // key, which stays in the buffer. The headless run's clock is virtual.
    virtual void pause(const Frame& frame, Keyboard& keyboard, int seconds) = 0;

    // Something plays and its next step is `milliseconds` away (at least 1),
    // with the buffer empty: the window and the page wait for a key until
    // then. No real time passes in a headless run, so that what it shows
    // changes only by keys: it presses its next key as waitForInput does.
    virtual void waitForInputUntil(const Frame& frame, Keyboard& keyboard, int milliseconds) = 0;

    // The run failed with a message on the screen: the window waits for a key so
    // that the user can read it; the headless run just ends.
    virtual void showFailure(const Frame& frame) = 0;

    // The window's title, `utf8` as it stands. The headless run has no title.
    virtual void title(std::string_view utf8) = 0;
};

}  // namespace rt
