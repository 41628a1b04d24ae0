// The three ways a run ends besides returning: every one of them unwinds to
// the runner, which closes file 1, writes the dumps and sets the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The program stops on purpose (ESC, END, the window closed): exit status 0.
struct ProgramEnd {
    int status = 0;
};

// A run-time service failed; `what()` is the French message for the user, in
// UTF-8 (stderr takes it as it is, the screen in CP850).
class ServiceFailure : public std::runtime_error {
public:
    explicit ServiceFailure(const std::string& utf8Message);
};

// A headless run waited for a key or a line and the script had none left.
struct KeysExhausted {};

}  // namespace rt
