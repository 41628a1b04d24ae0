// The commands run in-process as main() runs them, and the rule every exit
// status keeps.
#pragma once

#include <string>
#include <vector>

#include "in_process_command.h"

namespace fuzz {

using Outcome = inprocess::Outcome;

// sprite12 ARGS... from the current folder.
Outcome command(const std::vector<std::string>& args);

// The status is 0 to 3, and 1 and 2 come with a message on stderr; else a
// fault naming the arguments.
void checkStatus(const Outcome& outcome, const std::vector<std::string>& args);

// The arguments as a shell would quote them, for a fault's message.
std::string shown(const std::vector<std::string>& args);

}  // namespace fuzz
