// The commands' argument lists: the input split at its zero bytes into the
// arguments of one command, run in a fresh folder that holds the committed
// samples and what convert makes of them. Every status is 0 to 3 with a
// message for 1 and 2, a bad command line (2) writes nothing, and nothing is
// written outside the folder. Lists that could name a file elsewhere (a ".."
// or a "/" that may begin a path) are not run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "in_process.h"
#include "workspace.h"

namespace {

constexpr std::size_t kMostArguments = 24;

// A "/" is taken only after "SPRITES", the one folder there: no argument can
// then name a path from the root, whatever part of it an option takes as its
// value (--out=/x, -o/x).
bool staysInside(const std::string& argument)
{
    if (argument.find("..") != std::string::npos) return false;
    for (std::size_t slash = argument.find('/'); slash != std::string::npos; slash = argument.find('/', slash + 1))
        if (slash < 7 || argument.compare(slash - 7, 7, "SPRITES") != 0) return false;
    return true;
}

// The samples and the sprites, masks and sheets that convert writes of them.
fuzz::Contents sampleFolder()
{
    fuzz::Contents samples;
    for (const auto& entry : fuzz::contents(SPRITE12_SOURCE_DIR "/SPRITES")) samples["SPRITES/" + entry.first] = entry.second;
    fuzz::Workspace work;
    work.write(samples);
    fuzz::InFolder inside(work.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"convert", "--mask", "SPRITES/BALLE.BMP", "SPRITES/VAISSEAU.BMP"},
          std::vector<std::string>{"convert", "--mask", "--grid", "32x32", "SPRITES/PIECE.PNG"},
          std::vector<std::string>{"convert", "--bsave", "--out", ".", "SPRITES/COEUR.BMP"}})
        if (const auto outcome = fuzz::command(args); outcome.status != 0)
            fuzz::fault("the sample folder cannot be made:" + fuzz::shown(args) + "\n" + outcome.errors);
    return fuzz::contents(work.path());
}

std::vector<std::string> argumentsOf(std::string_view input)
{
    std::vector<std::string> args;
    for (std::size_t from = 0;; ++from) {
        const std::size_t zero = input.find('\0', from);
        args.emplace_back(input.substr(from, zero - from));
        if (zero == std::string_view::npos) return args;
        from = zero;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::Contents samples = sampleFolder();
    if (size == 0) return 0;
    const std::vector<std::string> args = argumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (args.size() > kMostArguments) return 0;
    for (const auto& argument : args)
        if (!staysInside(argument)) return 0;

    fuzz::Workspace work;
    work.write(samples);
    fuzz::Outcome outcome;
    {
        fuzz::InFolder inside(work.path());
        outcome = fuzz::command(args);
    }
    if (outcome.status == -1) return 0;  // no command: main would open the window
    fuzz::checkStatus(outcome, args);
    if (outcome.status == 2)
        if (const fuzz::Contents after = fuzz::contents(work.path()); after != samples)
            fuzz::fault("a bad command line changed the folder:" + fuzz::shown(args) + "\n" +
                        fuzz::differences(samples, after) + outcome.errors);
    return 0;
}
