#include "in_process.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "commands/command_line.h"
#include "workspace.h"

namespace fuzz {

Outcome command(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"sprite12"};
    for (const auto& a : args) argv.push_back(a.c_str());
    CLI::App app{"sprite12"};
    app.set_help_flag();
    commands::Commands subcommands(app);
    std::ostringstream out, errors;
    Outcome outcome;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        if (subcommands.chosen()) outcome.status = subcommands.run(std::filesystem::current_path(), out, errors);
    } catch (const CLI::ParseError& e) {
        outcome.status = commands::badCommandLine(errors, commands::frenchReason(e), subcommands.helpToSee());
    }
    outcome.out = out.str();
    outcome.errors = errors.str();
    return outcome;
}

void checkStatus(const Outcome& outcome, const std::vector<std::string>& args)
{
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
            if (c == '\'') line += "'\\''";
            else if (static_cast<unsigned char>(c) >= 32) line += c;
            else {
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
