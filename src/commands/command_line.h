// sprite12's commands on the command line: their options on CLI11, their
// French help and messages, and their run.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "colours/mapping.h"
#include "commands/preview.h"

namespace commands {

// "sprite12 : WHAT (voir HELP)" on `errors`; the exit status of a bad command line.
int badCommandLine(std::ostream& errors, const std::string& what, const std::string& help = "sprite12 --help");

// After a run whose standard output could not take what it printed: says so
// on `errors` ("sprite12 : écriture de la sortie standard impossible : REASON",
// when the reason is known) and gives the status to end with, 1 unless the
// run had failed already.
int outputLost(std::ostream& errors, int status, const std::string& reason = {});

// `text` as a whole number of `lowest` to `highest`, written in full; else
// `refusal` says so: "OPTION attend un nombre entier de A à B, pas « TEXT »".
std::optional<int> boundedNumber(const std::string& option, const std::string& text, int lowest, int highest,
                                 std::string& refusal);

// The window's and render's zoom: 1 to 16.
inline constexpr int kLargestScale = 16;

// --delay: a frame's duration, up to a minute.
inline constexpr int kLongestDelayMs = 60000;

// The words after "sprite12" as a command line of one command and its
// options, run from `base`: its exit status; nothing when they name no command.
// For those who run a command without main(): the page, the tests, the fuzzers.
// What `out` failed to take makes the run fail (see outputLost).
std::optional<int> runCommandLine(const std::vector<std::string>& args, const std::filesystem::path& base,
                                  std::ostream& out, std::ostream& errors);

class Commands {
public:
    // Adds convert, render, info, palette and help to `app`.
    explicit Commands(CLI::App& app);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // Whether the command line named a command.
    bool chosen() const;
    // Whether it named preview, which main() runs on the window or the headless machine.
    bool previewChosen() const;
    // The options of preview; or its exit status when it is done already: 0
    // after its help on `out`, that of a bad command line after a line on `errors`.
    std::optional<int> previewOptions(std::ostream& out, std::ostream& errors, PreviewOptions& options) const;
    // The help to point to after a parse error: the command's when one was named.
    std::string helpToSee() const;
    // What CLI11 found wrong with the command line, in French.
    std::string frenchReason(const CLI::ParseError& e) const;
    // Runs the command named, from the folder `base`: its exit status.
    int run(const std::filesystem::path& base, std::ostream& out, std::ostream& errors);

private:
    struct Values;
    // The options of colours the command line gave: why they are wrong, or nothing.
    std::optional<std::string> readColours(colours::ColourOptions& colours) const;
    // --transparent-colour's colour into `colour`: why it is wrong, or nothing.
    std::optional<std::string> transparentColourOf(std::optional<rt::Rgb6>& colour) const;
    int runConvert(const std::filesystem::path& base, std::ostream& errors);
    int runRender(const std::filesystem::path& base, std::ostream& errors);
    int runPalette(const std::filesystem::path& base, std::ostream& out, std::ostream& errors);
    // After an unexpected argument that looks like an option: " (vouliez-vous
    // dire --mask ?)", the nearest option of the command (or of the program
    // without one, or a command's name); else " (une option de convert, pas
    // de render)" for another command's; else " (vouliez-vous dire convert
    // --mask ?)" for one near another command's; else nothing.
    std::string optionHint(const std::string& extra) const;
    // "convert, render, info, help": every command, in the order they were added.
    std::string commandNames() const;

    CLI::App& app_;
    CLI::App *convert_, *render_, *info_, *preview_, *palette_, *help_;
    std::shared_ptr<Values> values_;
};

}  // namespace commands
