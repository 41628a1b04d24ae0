/*
 * Answers the machine's looks and waits with keys from a script. The place in the script is a run
 * and the number of its presses already made, which both the typing ahead and the waits move
 * forward. A wait with an empty buffer and no run left throws KeysExhausted.
 */
#include "hosts/headless_host.h"

#include <algorithm>

#include "system/failure.h"

namespace rt {

std::size_t HeadlessHost::keysLeft() const
{
    // With 2 presses made of a run of 5 and a run of 1 after it, this gives -2 + 5 + 1 = 4.
    long left = -pressed_;
    for (std::size_t i = next_; i < script_.size(); ++i) left += script_[i].count;
    return static_cast<std::size_t>(left);
}

void HeadlessHost::typeAhead(Keyboard& keyboard)
{
    // Past the buffer's capacity the keys are lost: a long run costs no more than a full buffer.
    for (; next_ < script_.size() && script_[next_].ahead; ++next_, pressed_ = 0) {
        const long typed = std::min<long>(script_[next_].count - pressed_, Keyboard::kCapacity);
        for (long i = 0; i < typed; ++i) keyboard.push(script_[next_].key());
    }
}

void HeadlessHost::look(const Frame&, Keyboard& keyboard) { typeAhead(keyboard); }

void HeadlessHost::waitForInput(const Frame&, Keyboard& keyboard)
{
    typeAhead(keyboard);
    // Keys still in the buffer satisfy the wait, so no further press is taken from the script.
    if (!keyboard.empty()) return;
    if (next_ == script_.size()) throw KeysExhausted{};
    keyboard.push(script_[next_].key());
    // Moving on at the last press keeps `pressed_` below the count of the current run.
    if (++pressed_ == script_[next_].count) ++next_, pressed_ = 0;
    typeAhead(keyboard);
}

void HeadlessHost::pause(const Frame&, Keyboard&, int seconds) { clock_ += seconds; }

}  // namespace rt
