/*
 * Runs a command line inside the calling process, with string streams collecting its output and
 * errors, and returns both with the status.
 */
#include "in_process_command.h"

#include <sstream>

#include "commands/command_line.h"

namespace inprocess {

Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args)
{
    std::ostringstream out, errors;
    Outcome outcome;
    outcome.status = commands::runCommandLine(args, base, out, errors).value_or(-1);
    outcome.out = out.str();
    outcome.errors = errors.str();
    return outcome;
}

}  // namespace inprocess
