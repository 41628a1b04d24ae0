/*
 * Feeds a prepared key script to the keyboard: keys marked ahead go in at each look, an ordinary
 * key only when the program waits with an empty buffer.
 */
#include "runtime/headless_host.h"

#include "runtime/failure.h"

namespace rt {

void HeadlessHost::typeAhead(Keyboard& keyboard)
{
    while (next_ < script_.size() && script_[next_].ahead) keyboard.push(script_[next_++].key);
}

void HeadlessHost::look(const Frame&, Keyboard& keyboard) { typeAhead(keyboard); }

void HeadlessHost::waitForInput(const Frame&, Keyboard& keyboard)
{
    typeAhead(keyboard);
    if (!keyboard.empty()) return;
    if (next_ == script_.size()) throw KeysExhausted{};
    keyboard.push(script_[next_++].key);
    typeAhead(keyboard);
}

// Adds to a counter instead of sleeping.
void HeadlessHost::pause(const Frame&, Keyboard&, int seconds) { clock_ += seconds; }

}  // namespace rt
