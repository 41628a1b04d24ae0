// sprite12's command line: the window by default, a headless run with a key
// script for tests and scripts.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "control/run.h"
#include "runtime/headless_host.h"
#include "runtime/key_script.h"
#include "runtime/window_host.h"

namespace {

const char* const kAide =
    "Usage : sprite12 [options]\n"
    "\n"
    "Affiche les BMP 16 couleurs dans leur palette et les transforme en sprites\n"
    "(tableaux de GET) et en masques pour PUT transparent, en SCREEN 12.\n"
    "Le répertoire de travail est .\\SPRITES\\ sous le répertoire courant.\n"
    "\n"
    "Options :\n"
    "  --headless            sans fenêtre : les touches viennent d'un script\n"
    "  --keys SCRIPT         le script de touches (avec --headless)\n"
    "  --keys-file FICHIER   le script de touches lu dans un fichier (avec --headless)\n"
    "  --screenshot F.png    écrit l'image de l'écran à la fin du programme\n"
    "  --text-dump F.txt     écrit le texte des 30 lignes de l'écran à la fin\n"
    "  --scale N             agrandissement de la fenêtre (par défaut : le plus grand qui tient)\n"
    "  --help                affiche cette aide\n"
    "  --version             affiche la version\n"
    "\n"
    "Script de touches : chaque caractère est une touche ; entre accolades :\n"
    "  {Enter} {Esc} {Backspace} {Tab} {F1}...{F10} {Up} {Down} {Left} {Right}\n"
    "  {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Ctrl+Left} {Ctrl+Right}\n"
    "  {scan:N} touche étendue de code N, {code:N} touche ordinaire de code N,\n"
    "  {Right*7} une touche 7 fois, {{ et }} les accolades elles-mêmes,\n"
    "  {ahead} devant une touche : tapée d'avance.\n"
    "\n"
    "Code de sortie : 0 fin du programme, 1 échec d'un service, 2 ligne de commande\n"
    "incorrecte, 3 script de touches épuisé alors que le programme attendait.\n";

int badCommandLine(const std::string& what)
{
    std::cerr << "sprite12 : " << what << " (voir sprite12 --help)\n";
    return kBadCommandLine;
}

std::string frenchReason(const CLI::ParseError& e)
{
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) return "argument inattendu : " + std::string(e.what()).substr(std::string(e.what()).find(':') + 1);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return "une option attend une valeur";
    if (dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e))
        return "valeur incorrecte pour une option";
    return "ligne de commande incorrecte";
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"sprite12"};
    app.set_help_flag();
    bool help = false, version = false, headless = false;
    std::optional<std::string> keys, keysFile, screenshot, textDump;
    int scale = 0;
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    app.add_flag("--headless", headless);
    app.add_option("--keys", keys);
    app.add_option("--keys-file", keysFile);
    app.add_option("--screenshot", screenshot);
    app.add_option("--text-dump", textDump);
    app.add_option("--scale", scale)->check(CLI::Range(1, 16));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return badCommandLine(frenchReason(e));
    }
    if (help) {
        std::cout << kAide;
        return 0;
    }
    if (version) {
        std::cout << "sprite12 " << SPRITE12_VERSION << '\n';
        return 0;
    }
    if ((keys || keysFile) && !headless) return badCommandLine("--keys et --keys-file vont avec --headless");
    if (keys && keysFile) return badCommandLine("--keys et --keys-file s'excluent");
    if (headless && scale != 0) return badCommandLine("--scale ne va pas avec --headless");

    RunOutputs outputs;
    if (screenshot) outputs.screenshot = *screenshot;
    if (textDump) outputs.textDump = *textDump;

    std::unique_ptr<rt::Host> host;
    if (headless) {
        std::string script = keys.value_or("");
        if (keysFile) {
            std::ifstream in(*keysFile, std::ios::binary);
            if (!in) return badCommandLine("impossible de lire le script " + *keysFile);
            std::ostringstream text;
            text << in.rdbuf();
            script = text.str();
            // The line end an editor leaves at the end of the file is no key.
            if (script.ends_with("\r\n")) script.resize(script.size() - 2);
            else if (script.ends_with('\n')) script.pop_back();
        }
        try {
            host = std::make_unique<rt::HeadlessHost>(rt::parseKeyScript(script));
        } catch (const rt::ScriptError& e) {
            return badCommandLine(e.what());
        }
    } else {
        std::string error;
        host = rt::WindowHost::open(scale, error);
        if (!host) {
            std::cerr << "sprite12 : " << error << '\n';
            return kServiceFailed;
        }
    }

    rt::Machine machine(*host, std::filesystem::current_path());
    Programme programme(machine);
    return runProgram(programme, outputs, std::cerr);
}
