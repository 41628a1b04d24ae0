// The commands run in-process as main() runs them, and the rule every exit
// status keeps.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

struct Outcome {
    int status = -1;  // -1: no command named (main would open the window)
    std::string out, errors;
};

// sprite12 ARGS... from the current folder.
Outcome command(const std::vector<std::string>& args);

// The status is 0 to 3, and 1 and 2 come with a message on stderr; else a
// fault naming the arguments.
void checkStatus(const Outcome& outcome, const std::vector<std::string>& args);

// The arguments as a shell would quote them, for a fault's message.
std::string shown(const std::vector<std::string>& args);

}  // namespace fuzz
