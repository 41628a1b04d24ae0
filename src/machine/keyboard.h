// The BIOS keyboard buffer: key strings waiting to be read, as INKEY$ returns
// them (one character, or the zero character and a scan code).
#pragma once

#include <deque>
#include <string>

namespace rt {

class Keyboard {
public:
    // The BIOS buffer holds 15 keys; further keys are lost, as they were.
    static constexpr std::size_t kCapacity = 15;

    void push(std::string key)
    {
        if (keys_.size() < kCapacity) keys_.push_back(std::move(key));
    }
    bool empty() const { return keys_.empty(); }
    // The oldest key, or "" when there is none.
    std::string pop()
    {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }

private:
    std::deque<std::string> keys_;
};

// The BIOS scan codes of the extended keys the hosts bring.
namespace scan {
constexpr int F1 = 59;  // F2 to F10 follow: 60-68
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr int Ins = 82, Del = 83, CtrlLeft = 115, CtrlRight = 116;
}  // namespace scan

// The codes of the ordinary keys that are no characters.
namespace code {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
}

// An extended key: the zero character, then the scan code.
inline std::string extendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

}  // namespace rt
