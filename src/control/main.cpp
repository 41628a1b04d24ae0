// sprite12's command line: the window by default, a headless run with a key
// script for tests and scripts, and the commands for build scripts.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commands/command_line.h"
#include "commands/help_texts.h"
#include "control/run.h"
#include "control/standard_output.h"
#include "control/unforeseen.h"
#include "control/window_loader.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "system/dos_path.h"
#include "system/errors.h"
#include "system/failure.h"
#include "system/file_keys.h"
#include "system/temporaries.h"

namespace {

// The current folder, named relatively: however deep it is, the names of the
// files below it stay as short as the user gave them (an absolute path past
// PATH_MAX opens nothing).
const std::filesystem::path kHere = ".";

int badCommandLine(const std::string& what, const std::string& help = "sprite12 --help")
{
    return commands::badCommandLine(std::cerr, what, help);
}

// The script of --keys-file, or why it cannot be read. A pipe is read too
// (--keys-file <(...)), a folder is refused, and so is a file past the
// longest script, as soon as a byte more than that has come (/dev/zero is
// never read to its end).
std::optional<std::string> readScript(const std::string& file, std::string& script)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return rt::systemReason(EISDIR);
    std::ifstream in(file, std::ios::binary);
    if (!in) return rt::reasonFor(errno, file);
    script.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        script.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (script.size() > rt::kMostScriptBytes)
            return "plus de " + std::to_string(rt::kMostScriptBytes / (1024 * 1024)) +
                   " Mio, la taille la plus grande d'un script de touches";
    }
    if (in.bad()) return rt::systemReason(EIO);
    // The line end an editor leaves at the end of the file is no key.
    if (script.ends_with("\r\n")) script.resize(script.size() - 2);
    else if (script.ends_with('\n')) script.pop_back();
    return std::nullopt;
}

// What the program reads as it starts: the reference palette of its working directory.
std::vector<std::filesystem::path> startupFiles() { return {rt::DosPaths(kHere).toHost(".\\SPRITES\\PAL.BMP")}; }

// Why a dump the options ask for would replace one of `reads`, or nothing.
std::optional<std::string> dumpOverARead(const std::vector<std::filesystem::path>& reads,
                                         const std::optional<std::string>& screenshot,
                                         const std::optional<std::string>& textDump)
{
    rt::FileKeys keys;
    for (const auto& [option, dump, what] : {std::tuple{"--screenshot", &screenshot, "la capture"},
                                              std::tuple{"--text-dump", &textDump, "le texte de l'écran"}}) {
        std::string unresolved;  // its writing says why, at the end
        if (!*dump) continue;
        if (const auto written = keys.written(**dump, unresolved); written && keys.readsAny(reads, *written))
            return std::string(option) + " " + **dump + " est un des fichiers lus : " + what + " irait dessus";
    }
    return std::nullopt;
}

int run(int argc, char** argv)
{
    CLI::App app{"sprite12"};
    app.set_help_flag();
    bool help = false, version = false, headless = false;
    std::optional<std::string> keys, keysFile, screenshot, textDump, scaleText;
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    app.add_flag("--headless", headless);
    app.add_option("--keys", keys);
    app.add_option("--keys-file", keysFile);
    app.add_option("--screenshot", screenshot);
    app.add_option("--text-dump", textDump);
    app.add_option("--scale", scaleText);
    commands::Commands subcommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return badCommandLine(subcommands.frenchReason(e), subcommands.helpToSee());
    }
    std::string refusal;
    const std::optional<int> scale =
        scaleText ? commands::boundedNumber("--scale", *scaleText, 1, commands::kLargestScale, refusal) : std::nullopt;
    if (scaleText && !scale) return badCommandLine(refusal);
    const bool preview = subcommands.previewChosen();
    commands::PreviewOptions previewOptions;
    if (preview) {
        if (help || version) return badCommandLine("--help et --version ne vont pas avec une commande", "sprite12 preview --help");
        if (const auto done = subcommands.previewOptions(std::cout, std::cerr, previewOptions)) return *done;
    } else if (subcommands.chosen()) {
        // The options of the window and of the headless run mean nothing to a command.
        if (help || version || headless || keys || keysFile || screenshot || textDump || scale)
            return badCommandLine("les options du programme interactif ne vont pas avec une commande",
                                  subcommands.helpToSee());
        return subcommands.run(kHere, std::cout, std::cerr);
    }
    if (help) {
        std::cout << commands::kGeneralHelp;
        return 0;
    }
    if (version) {
        std::cout << "sprite12 " << SPRITE12_VERSION << '\n';
        return 0;
    }
    for (const auto* name : {&keysFile, &screenshot, &textDump})
        if (*name && (*name)->empty()) return badCommandLine("nom de fichier vide");
    if ((keys || keysFile) && !headless) return badCommandLine("--keys et --keys-file vont avec --headless");
    if (keys && keysFile) return badCommandLine("--keys et --keys-file s'excluent");
    if (headless && scale) return badCommandLine("--scale ne va pas avec --headless");

    // The dumps are written at the end: never over a file the run reads, as
    // no command writes over one.
    if (const auto refusal = dumpOverARead(preview ? commands::filesRead(previewOptions, kHere) : startupFiles(),
                                           screenshot, textDump)) {
        std::cerr << (preview ? "sprite12 preview : " : "sprite12 : ") << *refusal << '\n';
        return kServiceFailed;
    }

    // What preview plays is read before any window opens: a file it cannot
    // take is said in one line, as by any command.
    commands::Preview played;
    if (preview) {
        std::optional<std::string> refusal;
        try {
            refusal = commands::loadPreview(previewOptions, kHere, played);
        } catch (const rt::ServiceFailure& failure) {
            refusal = failure.what();
        }
        if (refusal) {
            std::cerr << "sprite12 preview : " << *refusal << '\n';
            return kServiceFailed;
        }
    }

    RunOutputs outputs;
    if (screenshot) outputs.screenshot = *screenshot;
    if (textDump) outputs.textDump = *textDump;

    std::unique_ptr<rt::Host> host;
    if (headless) {
        std::string script = keys.value_or("");
        if (keysFile)
            if (const auto reason = readScript(*keysFile, script))
                return badCommandLine("impossible de lire le script " + *keysFile + " : " + *reason);
        try {
            host = std::make_unique<rt::HeadlessHost>(rt::parseKeyScript(script));
        } catch (const rt::ScriptError& e) {
            return badCommandLine(e.what());
        }
    } else {
        std::string error, notice;
        rt::leaveInterruptsToTheWindow();
        host = openWindow(scale.value_or(0), error, notice);
        if (!host) {
            std::cerr << "sprite12 : " << error << '\n';
            return kServiceFailed;
        }
        if (!notice.empty()) std::cerr << "sprite12 : " << notice << '\n';
    }

    rt::Machine machine(*host, kHere);
    if (preview) return runOnMachine(machine, outputs, std::cerr, [&] { commands::playPreview(machine, played); });
    Programme programme(machine);
    return runProgram(programme, outputs, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with EFBIG and is reported, instead
    // of the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    rt::removeTemporariesOnSignals();
    // A conversion frees and takes again the same few hundred kilobytes for
    // each picture: given back to the system after each one, they would come
    // back as a page fault a page, a fifth of the time of a conversion.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    StandardOutput output;
    const int status = unforeseenInFrench([&] { return run(argc, argv); }, std::cerr);
    return output.finish(status, std::cerr);
}
