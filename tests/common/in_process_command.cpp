#include "in_process_command.h"

#include <CLI/CLI.hpp>

#include <sstream>

#include "commands/command_line.h"

namespace inprocess {

Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args)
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
        if (subcommands.chosen()) outcome.status = subcommands.run(base, out, errors);
    } catch (const CLI::ParseError& e) {
        outcome.status = commands::badCommandLine(errors, commands::frenchReason(e), subcommands.helpToSee());
    }
    outcome.out = out.str();
    outcome.errors = errors.str();
    return outcome;
}

}  // namespace inprocess
