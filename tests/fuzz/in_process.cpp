/*
 * Runs a command in the fuzzer's own process and turns a broken status rule into a fault quoting
 * the arguments.
 */
#include "in_process.h"

#include <cstdio>
#include <filesystem>

#include "workspace.h"

namespace fuzz {

Outcome command(const std::vector<std::string>& args)
{
    return inprocess::command(std::filesystem::current_path(), args);
}

void checkStatus(const Outcome& outcome, const std::vector<std::string>& args)
{
    // -1, which stands for no command, faults here too, so a caller that allows it must return
    // first.
    if (outcome.status < 0 || outcome.status > 3)
        fault("status " + std::to_string(outcome.status) + " for" + shown(args) + "\n" + outcome.errors);
    if ((outcome.status == 1 || outcome.status == 2) && outcome.errors.empty())
        fault("status " + std::to_string(outcome.status) + " and no message for" + shown(args));
}

std::string shown(const std::vector<std::string>& args)
{
    std::string line;
    for (const auto& a : args) {
        line += " '";
        for (const char c : a) {
            // Closes the quotes, adds an escaped one and reopens them: it's becomes 'it'\''s'.
            if (c == '\'') line += "'\\''";
            else if (static_cast<unsigned char>(c) >= 32) line += c;
            else {
                // Only bytes below 32 get here: a newline gives \x0a, four characters and the
                // final zero.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                line += escaped;
            }
        }
        line += "'";
    }
    return line;
}

}  // namespace fuzz
