// The headless host: nothing is shown, keys come from a script and pauses run
// on a virtual clock that ends them at once.
#pragma once

#include <vector>

#include "hosts/key_script.h"
#include "machine/host.h"

namespace rt {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(std::vector<ScriptKey> script) : script_(std::move(script)) {}

    void look(const Frame& frame, Keyboard& keyboard) override;
    void waitForInput(const Frame& frame, Keyboard& keyboard) override;
    void pause(const Frame& frame, Keyboard& keyboard, int seconds) override;
    void waitForInputUntil(const Frame& frame, Keyboard& keyboard, int) override { waitForInput(frame, keyboard); }
    void showFailure(const Frame&) override {}
    void title(std::string_view) override {}

    // Seconds the virtual clock has run, for tests of the pauses.
    long clock() const { return clock_; }
    // Presses not yet made.
    std::size_t keysLeft() const;

private:
    // Keys typed ahead go into the buffer as soon as the key before them is
    // pressed (or at the start, before the first look).
    void typeAhead(Keyboard& keyboard);

    std::vector<ScriptKey> script_;
    std::size_t next_ = 0;  // the run of the next press
    long pressed_ = 0;      // of that run
    long clock_ = 0;
};

}  // namespace rt
