// Each command's help lists the options its parser has, no more and no
// fewer: the help cannot drift from the command line, nor the manual page
// from the help (tests/manual_page.sh).
#include "commands/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "commands/command_line.h"

namespace {

// The options that begin the lines of the "Options :" block of `help`.
std::set<std::string> listedOptions(const std::string& help)
{
    std::set<std::string> options;
    std::istringstream lines(help);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (line == "Options :") inside = true;
        else if (inside && line.empty()) break;
        else if (inside && line.starts_with("  -")) options.insert(line.substr(2, line.find(' ', 2) - 2));
    }
    return options;
}

TEST(HelpTexts, EachCommandsHelpListsTheOptionsOfItsParser)
{
    CLI::App app{"sprite12"};
    app.set_help_flag();
    const commands::Commands subcommands(app);
    const std::map<std::string, const char*> helps{{"convert", commands::kConvertHelp}, {"render", commands::kRenderHelp},
                                                   {"info", commands::kInfoHelp},       {"preview", commands::kPreviewHelp},
                                                   {"palette", commands::kPaletteHelp}, {"help", commands::kHelpHelp}};
    const auto all = app.get_subcommands([](const CLI::App*) { return true; });
    ASSERT_EQ(all.size(), helps.size()) << "a command without a help here";
    for (const CLI::App* command : all) {
        SCOPED_TRACE(command->get_name());
        ASSERT_TRUE(helps.contains(command->get_name()));
        std::set<std::string> parsed;
        for (const CLI::Option* option : command->get_options()) {
            for (const std::string& name : option->get_lnames()) parsed.insert("--" + name);
            for (const std::string& name : option->get_snames()) parsed.insert("-" + name);
        }
        const std::string help = helps.at(command->get_name());
        // help has one option, --help, and no Options block: its usage names its topic.
        if (command->get_name() == "help") {
            EXPECT_EQ(parsed, std::set<std::string>{"--help"});
            continue;
        }
        EXPECT_EQ(listedOptions(help), parsed);
    }
}

}  // namespace
