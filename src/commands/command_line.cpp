/*
 * Turns the arguments of sprite12 into a call of one command and its result into an exit status.
 * The constructor of Commands declares the subcommands to CLI11 and binds their options to one
 * shared Values; parsing fills it, and run then hands over to the method of the command named.
 * That method checks the texts, fills the command's own options structure and calls it. Most
 * values stay text until then, so that refusals can be worded here in French and point to the
 * right help. Commands must be built before the parse, and its answers are read after it.
 */
#include "commands/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "colours/hex.h"
#include "commands/convert.h"
#include "commands/help_texts.h"
#include "commands/info.h"
#include "commands/nearest_option.h"
#include "commands/palette.h"
#include "commands/render.h"
#include "state/exit_status.h"
#include "system/dos_path.h"

namespace commands {
namespace {

// The files named on the command line. A name with * or ? in its last part
// that names no file (the shell found nothing for it, "*.bmp" for BALLE.BMP)
// stands for the files of its folder it matches without regard to case, as
// under DOS, in the order of their names; one that matches nothing is kept,
// to be reported missing.
std::vector<std::filesystem::path> expandPatterns(const std::vector<std::string>& names)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names) {
        const std::filesystem::path given = name;
        const std::string pattern = given.filename().string();
        std::error_code error;
        // A name without wildcards skips the disk, and one that exists as written is taken
        // literally, even with a * in it.
        if (pattern.find_first_of("*?") == std::string::npos || std::filesystem::exists(given, error)) {
            files.push_back(given);
            continue;
        }
        const std::filesystem::path folder = given.parent_path();
        std::vector<std::filesystem::path> matches;
        // A folder that cannot be opened gives an empty iteration, so the name is kept as given.
        // "." is there for the iterator alone: matches are joined to the folder as typed, so
        // "*.bmp" gives "BALLE.BMP" and not "./BALLE.BMP".
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error))
            if (entry.is_regular_file(error) && rt::matchesDosPattern(pattern, entry.path().filename().string()))
                matches.push_back(folder / entry.path().filename());
        // A directory lists its files in no set order. The sort is within one pattern; the names
        // themselves keep the order typed, and a file named twice appears twice.
        std::sort(matches.begin(), matches.end());
        if (matches.empty()) matches.push_back(given);
        files.insert(files.end(), matches.begin(), matches.end());
    }
    return files;
}

// A whole number written in full, or nothing.
std::optional<int> wholeNumber(const std::string& text)
{
    std::size_t used = 0;
    try {
        // stoi stops at the first character it cannot use, so "12a" gives 12 with used = 2 against
        // a size of 3, and is refused. Leading blanks and a sign do pass.
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::logic_error&) {
    }
    return std::nullopt;
}

}  // namespace

// Both bounds are allowed. `refusal` is written on failure alone, with one sentence for a text
// that is no number and for a number out of range: "16" for 0 to 15 gets the same words as "abc".
std::optional<int> boundedNumber(const std::string& option, const std::string& text, int lowest, int highest,
                                 std::string& refusal)
{
    const auto value = wholeNumber(text);
    if (value && *value >= lowest && *value <= highest) return value;
    refusal = option + " attend un nombre entier de " + std::to_string(lowest) + " à " + std::to_string(highest) +
              ", pas « " + text + " »";
    return std::nullopt;
}

namespace {

// "WxH", two whole numbers of 1 or more, or nothing.
std::optional<sheets::Grid> gridOf(const std::string& text)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    // "32x16" splits into "32" and "16". "32x16x8" leaves "16x8" for the height, which is no whole
    // number, and "32x" leaves an empty text: both give nothing.
    const auto width = wholeNumber(text.substr(0, x)), height = wholeNumber(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    return sheets::Grid{*width, *height};
}

// --dither's word, or nothing.
std::optional<colours::Dither> ditherOf(const std::string& text)
{
    if (text == "none") return colours::Dither::none;
    if (text == "ordered") return colours::Dither::ordered;
    if (text == "diffusion") return colours::Dither::diffusion;
    return std::nullopt;
}

// Returns the status of success, so that a caller can show a help text and finish in one return.
int show(std::ostream& out, const char* help)
{
    out << help;
    return 0;
}

CLI::App* command(CLI::App& app, const char* name)
{
    CLI::App* sub = app.add_subcommand(name);
    // Without a name this removes CLI11's own help flag, which would print its generated text.
    // Each command then declares --help as a plain flag and answers it with the French texts.
    sub->set_help_flag();
    return sub;
}

}  // namespace

// Hands back the status, so that a check can refuse and leave in one statement. `help` is the
// command line to type for help, not the help itself.
int badCommandLine(std::ostream& errors, const std::string& what, const std::string& help)
{
    errors << "sprite12 : " << what << " (voir " << help << ")\n";
    return kBadCommandLine;
}

int outputLost(std::ostream& errors, int status, const std::string& reason)
{
    errors << "sprite12 : écriture de la sortie standard impossible" << (reason.empty() ? "" : " : " + reason) << '\n';
    // A failure the command has already reported keeps its own status; a lost output replaces
    // success alone.
    return status == 0 ? kServiceFailed : status;
}

std::string Commands::frenchReason(const CLI::ParseError& e) const
{
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // CLI11's own message lists them backwards; what it kept is in the order typed.
        const std::vector<std::string> extras = app_.remaining(true);
        // With no command recognised, a first word without a dash was most likely meant as one:
        // "sprite12 convertir a.bmp" names convertir as unknown, rather than listing both words as
        // unexpected.
        if (!chosen() && !extras.empty() && !extras.front().starts_with('-'))
            return "commande inconnue : " + extras.front() + " (les commandes : " + commandNames() + ")";
        std::string text = "argument inattendu :";
        for (const std::string& extra : extras) text += " " + extra + optionHint(extra);
        return text;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // CLI11 names the option first ("--grid: 1 required TEXT missing") or after "to".
        std::istringstream words(e.what());
        std::string word;
        // The first word with a dash is cut at its ":" or ",", so "--grid:" gives "--grid attend
        // une valeur". A lone "-" is passed over.
        while (words >> word)
            if (word.size() > 1 && word.starts_with('-')) return word.substr(0, word.find_first_of(":,")) + " attend une valeur";
        return "une option attend une valeur";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e))
        return "valeur incorrecte pour une option";
    return "ligne de commande incorrecte";
}

namespace {

// The names of the options of `app`, with their dashes.
void addOptionNames(const CLI::App& app, std::vector<std::string>& names)
{
    // CLI11 keeps these names without their dashes. Positional arguments such as "fichiers" have
    // neither a long nor a short name, so they are never offered as options.
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
}

}  // namespace

// Looks for the best advice in a fixed order: a near name among the options valid here, then the
// commands that have exactly this option, then the first command with a near one. An empty string
// means no advice, and the caller appends the result as it is.
std::string Commands::optionHint(const std::string& extra) const
{
    if (!extra.starts_with('-')) return "";
    // "--gird=32x32" is compared as "--gird": the value would spoil the likeness.
    const std::string typed = extra.substr(0, extra.find('='));
    const auto named = app_.get_subcommands();
    const CLI::App* chosen = named.empty() ? nullptr : named.front();
    // The program's own options go with preview, and alone.
    std::vector<std::string> options;
    if (chosen) addOptionNames(*chosen, options);
    if (!chosen || chosen == preview_) addOptionNames(app_, options);
    // Given a filter, CLI11 goes through all the declared subcommands; without one, as just above,
    // it returns those found on the command line. With no command chosen, nothing is left out.
    const auto others = app_.get_subcommands([&](const CLI::App* sub) { return sub != chosen; });
    // "sprite12 --convert" for "sprite12 convert".
    if (!chosen)
        for (const CLI::App* sub : others) options.push_back(sub->get_name());
    if (const auto meant = nearestOption(typed, options)) return " (vouliez-vous dire " + *meant + " ?)";
    std::string owners, near;
    for (const CLI::App* sub : others) {
        std::vector<std::string> theirs;
        addOptionNames(*sub, theirs);
        // An exact owner counts for more than a likeness, and all owners are listed. For "info
        // --grid", if no option of info is near, the hint is "une option de convert, pas de info".
        if (std::find(theirs.begin(), theirs.end(), typed) != theirs.end())
            owners += (owners.empty() ? "" : ", ") + sub->get_name();
        else if (const auto meant = nearestOption(typed, theirs); meant && near.empty())
            near = sub->get_name() + " " + *meant;
    }
    if (!owners.empty()) return " (une option de " + owners + (chosen ? ", pas de " + chosen->get_name() : "") + ")";
    if (!near.empty()) return " (vouliez-vous dire " + near + " ?)";
    return "";
}

std::string Commands::commandNames() const
{
    std::string names;
    // The filter that accepts everything is needed: without it CLI11 would list the commands
    // typed, which are none when an unknown one is reported.
    for (const CLI::App* sub : app_.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// One set of fields for all the commands: --palette of convert and of render fill the same one,
// which is harmless since a command line holds one command at most. An optional left empty means
// the option was not given, which the checks tell apart from an empty text.
struct Commands::Values {
    bool help = false;
    std::vector<std::string> files;
    bool mask = false, bsave = false, dosNames = false;
    std::optional<std::string> outDir;
    std::optional<std::string> output, palette, scale, over, maskFile, at, transparent, grid, frame;
    std::optional<std::string> dither, transparentColour, colours, keepFrom;
    std::vector<std::string> keeps;
    bool verbose = false;
    bool basic = false, data = false, nearest = false;
    bool trim = false, animate = false;
    std::optional<std::string> tag, delay;
    std::vector<std::string> layers, hidden;
    std::vector<std::string> topics;
};

namespace {

// An option given once for each name: "--layer A --layer B", never "--layer A B",
// which would take the files after it for names.
void addRepeated(CLI::App* command, const char* name, std::vector<std::string>& values)
{
    // One value an occurrence, and TakeAll keeps those of all occurrences in the order typed.
    command->add_option(name, values)->expected(1)->allow_extra_args(false)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace

// CLI11 keeps the addresses of the fields it is to fill. Values is therefore allocated apart,
// where it stays put, and has to live at least as long as the parse.
Commands::Commands(CLI::App& app) : app_(app), values_(std::make_shared<Values>())
{
    Values& v = *values_;
    // No command in the middle of another's files: "convert a.bmp info" converts "info".
    app.require_subcommand(0, 1);

    convert_ = command(app, "convert");
    convert_->add_flag("--help", v.help);
    convert_->add_flag("--mask", v.mask);
    convert_->add_flag("--bsave", v.bsave);
    convert_->add_flag("--dos-names", v.dosNames);
    convert_->add_option("--out", v.outDir);
    convert_->add_option("--palette", v.palette);
    convert_->add_flag("--nearest", v.nearest);
    convert_->add_option("--transparent", v.transparent);
    convert_->add_option("--transparent-colour", v.transparentColour);
    convert_->add_option("--dither", v.dither);
    convert_->add_option("--grid", v.grid);
    convert_->add_flag("--trim", v.trim);
    convert_->add_option("--tag", v.tag);
    addRepeated(convert_, "--layer", v.layers);
    addRepeated(convert_, "--hide", v.hidden);
    // Without dashes the name declares a positional argument, which gathers the files wherever
    // they stand among the options.
    convert_->add_option("fichiers", v.files);

    render_ = command(app, "render");
    render_->add_flag("--help", v.help);
    render_->add_option("-o", v.output);
    render_->add_option("--palette", v.palette);
    render_->add_option("--scale", v.scale);
    render_->add_option("--over", v.over);
    render_->add_option("--mask", v.maskFile);
    render_->add_option("--at", v.at);
    render_->add_option("--frame", v.frame);
    render_->add_flag("--nearest", v.nearest);
    render_->add_flag("--animate", v.animate);
    render_->add_option("--delay", v.delay);
    render_->add_option("--dither", v.dither);
    render_->add_option("--transparent-colour", v.transparentColour);
    // A list here too, though render takes one file: a second one then passes the parse and gets
    // the clear refusal of runRender. preview does the same.
    render_->add_option("fichier", v.files);

    info_ = command(app, "info");
    info_->add_flag("--help", v.help);
    info_->add_flag("--basic", v.basic);
    info_->add_flag("--data", v.data);
    info_->add_option("-o", v.output);
    info_->add_option("--palette", v.palette);
    info_->add_flag("--nearest", v.nearest);
    info_->add_option("fichiers", v.files);

    preview_ = command(app, "preview");
    // The program's own options (--headless, --keys, --screenshot...) may come after its file.
    preview_->fallthrough();
    preview_->add_flag("--help", v.help);
    preview_->add_option("--over", v.over);
    preview_->add_option("--palette", v.palette);
    preview_->add_flag("--nearest", v.nearest);
    preview_->add_option("--delay", v.delay);
    preview_->add_option("fichier", v.files);

    palette_ = command(app, "palette");
    palette_->add_flag("--help", v.help);
    palette_->add_option("-o", v.output);
    // One value each time, so that in "--keep 0=#000000 a.bmp" the picture is not taken for a
    // second register.
    palette_->add_option("--keep", v.keeps)->allow_extra_args(false);
    palette_->add_option("--keep-from", v.keepFrom);
    palette_->add_option("--colours", v.colours);
    palette_->add_option("--transparent-colour", v.transparentColour);
    palette_->add_flag("--verbose", v.verbose);
    palette_->add_option("fichiers", v.files);

    help_ = command(app, "help");
    help_->add_flag("--help", v.help);
    // A list as well, so that run can refuse two topics in its own words.
    help_->add_option("commande", v.topics);
}

// Without a filter get_subcommands returns what the parse found, so this is false until the parse
// is done.
bool Commands::chosen() const { return !app_.get_subcommands().empty(); }

// chosen() has to come first: front() of an empty list is undefined.
bool Commands::previewChosen() const { return chosen() && app_.get_subcommands().front() == preview_; }

// A value returned is the status to end with, help shown or command line refused. Nothing returned
// means `out` is complete and the preview can be played. After a refusal `out` may be partly
// filled and is not to be used.
std::optional<int> Commands::previewOptions(std::ostream& shown, std::ostream& errors, PreviewOptions& out) const
{
    const Values& v = *values_;
    // Help comes before the checks, so "preview --help" needs no file.
    if (v.help) return show(shown, kPreviewHelp);
    const std::string help = "sprite12 preview --help";
    if (v.files.empty()) return badCommandLine(errors, "aucun sprite ni image donné", help);
    if (v.files.size() > 1) return badCommandLine(errors, "un seul sprite ou image à la fois", help);
    const auto empty = [](const std::optional<std::string>& name) { return name && name->empty(); };
    if (v.files.front().empty() || empty(v.over) || empty(v.palette))
        return badCommandLine(errors, "nom de fichier vide", help);
    out.input = v.files.front();
    if (v.over) out.over = *v.over;
    if (v.palette) out.palette = *v.palette;
    out.nearest = v.nearest;
    if (v.delay) {
        std::string refusal;
        // Ten milliseconds at least; the limits are those of render --animate, so one delay suits
        // both commands.
        out.delayMs = boundedNumber("--delay", *v.delay, 10, kLongestDelayMs, refusal);
        if (!out.delayMs) return badCommandLine(errors, refusal, help);
    }
    return std::nullopt;
}

// Also used when the parse has failed: the command entered before the error is still known, so a
// wrong option of convert points to convert's help.
std::string Commands::helpToSee() const
{
    const auto named = app_.get_subcommands();
    return named.empty() ? "sprite12 --help" : "sprite12 " + named.front()->get_name() + " --help";
}

// Needs chosen() to be true, since it takes the first command found without a test. The
// comparisons go by pointer, and info is what remains once the others have returned.
int Commands::run(const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    const Values& v = *values_;
    const CLI::App* named = app_.get_subcommands().front();
    if (named == help_) {
        if (v.help) return show(out, kHelpHelp);
        if (v.topics.size() > 1) return badCommandLine(errors, "une seule commande à la fois", "sprite12 help --help");
        // An empty topic is treated as none and shows the general help.
        const std::string topic = v.topics.empty() ? "" : v.topics.front();
        if (topic.empty()) return show(out, kGeneralHelp);
        if (topic == "convert") return show(out, kConvertHelp);
        if (topic == "render") return show(out, kRenderHelp);
        if (topic == "info") return show(out, kInfoHelp);
        if (topic == "preview") return show(out, kPreviewHelp);
        if (topic == "palette") return show(out, kPaletteHelp);
        if (topic == "help") return show(out, kHelpHelp);
        return badCommandLine(errors, "commande inconnue : " + topic + " (les commandes : " + commandNames() + ")", "sprite12 help");
    }
    // An empty name names no file, and the file system would make of it the current folder.
    const auto empty = [](const std::optional<std::string>& name) { return name && name->empty(); };
    // One check for all the commands: an option that the chosen command lacks was never filled and
    // passes. The colon form of --keep-from can still hide an empty name, which runPalette looks
    // for.
    if (std::any_of(v.files.begin(), v.files.end(), [](const std::string& f) { return f.empty(); }) ||
        empty(v.outDir) || empty(v.output) || empty(v.palette) || empty(v.over) || empty(v.maskFile) || empty(v.keepFrom))
        return badCommandLine(errors, "nom de fichier vide", helpToSee());
    if (named == convert_) return v.help ? show(out, kConvertHelp) : runConvert(base, errors);
    if (named == render_) return v.help ? show(out, kRenderHelp) : runRender(base, errors);
    if (named == preview_) {
        if (v.help) return show(out, kPreviewHelp);
        // Only main() has a window or a key script to play it on.
        return badCommandLine(errors, "preview montre ses images dans la fenêtre du programme : sprite12 preview FICHIER",
                              "sprite12 preview --help");
    }
    if (named == palette_) return v.help ? show(out, kPaletteHelp) : runPalette(base, out, errors);
    if (v.help) return show(out, kInfoHelp);
    const std::string help = "sprite12 info --help";
    if (v.files.empty()) return badCommandLine(errors, "aucun fichier donné", help);
    if (v.basic && v.data) return badCommandLine(errors, "--basic ou --data, pas les deux", help);
    // Without --basic or --data there is no text for -o to receive, so the option is refused
    // rather than ignored.
    if (v.output && !v.basic && !v.data) return badCommandLine(errors, "-o va avec --basic ou --data", help);
    InfoOptions options{expandPatterns(v.files), v.basic, v.data, {}, {}};
    if (v.output) options.output = *v.output;
    if (v.palette) options.colours.palette = *v.palette;
    options.colours.nearest = v.nearest;
    return info(options, base, out, errors);
}

// Shared by convert and render. It returns the refusal as text, because each caller adds its own
// help; nothing returned means all is well, and `colours` may be half filled otherwise.
std::optional<std::string> Commands::readColours(colours::ColourOptions& colours) const
{
    const Values& v = *values_;
    if (v.palette) colours.palette = *v.palette;
    colours.nearest = v.nearest;
    if (v.dither) {
        const auto dither = ditherOf(*v.dither);
        if (!dither) return "--dither attend none, ordered ou diffusion, pas « " + *v.dither + " »";
        colours.dither = *dither;
        // Any --dither counts as --nearest, "none" included: colours absent from the palette are
        // then accepted without the other flag.
        colours.nearest = true;
    }
    return transparentColourOf(colours.transparentColour);
}

// Nothing returned means no refusal, which covers the option not given: `colour` is then left as
// it was. palette calls this directly, as it has no --dither or --nearest.
std::optional<std::string> Commands::transparentColourOf(std::optional<rt::Rgb6>& colour) const
{
    const Values& v = *values_;
    if (!v.transparentColour) return std::nullopt;
    colour = colours::colourOfHex(*v.transparentColour);
    if (colour) return std::nullopt;
    return "--transparent-colour attend une couleur #RRVVBB, pas « " + *v.transparentColour + " »";
}

int Commands::runConvert(const std::filesystem::path& base, std::ostream& errors)
{
    const Values& v = *values_;
    const std::string help = "sprite12 convert --help";
    if (v.files.empty()) return badCommandLine(errors, "aucune image donnée", help);
    // The values go by position in ConvertOptions, and the empty braces hold the places of members
    // left at their defaults for now. A member added in between would shift --dos-names.
    ConvertOptions options{expandPatterns(v.files), v.mask, v.bsave, {}, {}, {}, v.dosNames};
    if (v.outDir) options.outDir = *v.outDir;
    if (const auto refusal = readColours(options.colours)) return badCommandLine(errors, *refusal, help);
    if (v.transparent) {
        std::string refusal;
        // Zero is a valid index, so the test below asks whether there is a number, not whether it
        // is true.
        options.colours.transparent = boundedNumber("--transparent", *v.transparent, 0, 15, refusal);
        if (!options.colours.transparent) return badCommandLine(errors, refusal, help);
    }
    if (v.grid) {
        options.frames.grid = gridOf(*v.grid);
        if (!options.frames.grid)
            return badCommandLine(errors, "--grid attend LxH, deux nombres entiers de 1 ou plus, pas « " + *v.grid + " »", help);
    }
    options.frames.trim = v.trim;
    options.frames.tag = v.tag;
    options.frames.layers = {v.layers, v.hidden};
    // isatty gives 1 for a terminal and 0 otherwise, so errors sent to a file or a pipe count as
    // no terminal.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    return convert(options, base, errors, terminal);
}

int Commands::runRender(const std::filesystem::path& base, std::ostream& errors)
{
    const Values& v = *values_;
    const std::string help = "sprite12 render --help";
    if (v.files.empty()) return badCommandLine(errors, "aucun sprite ni masque donné", help);
    if (v.files.size() > 1) return badCommandLine(errors, "un seul sprite ou masque à la fois", help);
    if (!v.output) return badCommandLine(errors, v.animate ? "-o SORTIE.gif manque" : "-o SORTIE.png manque", help);
    // Combinations are settled before any value is read. An animation takes --over alone, as the
    // mask is found beside the sprite; a still picture takes --over and --mask together or
    // neither. So "--delay abc" without --animate is refused for the missing --animate, not for
    // "abc".
    if (v.animate) {
        if (v.frame) return badCommandLine(errors, "--frame ne va pas avec --animate, qui les prend toutes", help);
        if (v.maskFile) return badCommandLine(errors, "--animate prend le masque à côté du sprite, sans --mask", help);
    } else {
        if (v.delay) return badCommandLine(errors, "--delay va avec --animate", help);
        if (v.over && !v.maskFile) return badCommandLine(errors, "--over va avec --mask MASQUE.msk", help);
        if (v.maskFile && !v.over) return badCommandLine(errors, "--mask va avec --over FOND", help);
    }
    if (v.at && !v.over) return badCommandLine(errors, "--at va avec --over FOND", help);

    RenderOptions options;
    options.animate = v.animate;
    if (v.delay) {
        std::string refusal;
        options.delayMs = boundedNumber("--delay", *v.delay, 10, kLongestDelayMs, refusal);
        if (!options.delayMs) return badCommandLine(errors, refusal, help);
    }
    options.input = v.files.front();
    options.output = *v.output;
    if (const auto refusal = readColours(options.colours)) return badCommandLine(errors, *refusal, help);
    if (v.frame) {
        // No upper limit here: how many frames there are is not known before the file is read.
        const auto frame = wholeNumber(*v.frame);
        if (!frame || *frame < 0)
            return badCommandLine(errors, "--frame attend un nombre entier de 0 ou plus, pas « " + *v.frame + " »", help);
        options.frame = *frame;
    }
    if (v.scale) {
        std::string refusal;
        const auto scale = boundedNumber("--scale", *v.scale, 1, kLargestScale, refusal);
        if (!scale) return badCommandLine(errors, refusal, help);
        options.scale = *scale;
    }
    if (v.over) options.over = *v.over;
    if (v.maskFile) options.mask = *v.maskFile;
    if (v.at) {
        const auto comma = v.at->find(',');
        // Without the test for a missing comma, both halves would be the whole text, since npos +
        // 1 is 0: "5" would pass as (5, 5). "12,-4" gives x = 12 and y = -4, so negative places
        // are allowed.
        const auto x = comma == std::string::npos ? std::nullopt : wholeNumber(v.at->substr(0, comma));
        const auto y = comma == std::string::npos ? std::nullopt : wholeNumber(v.at->substr(comma + 1));
        if (!x || !y) return badCommandLine(errors, "--at attend X,Y, deux nombres entiers, pas « " + *v.at + " »", help);
        options.x = *x, options.y = *y;
    }
    return render(options, base, errors);
}

namespace {

// "I=#RRGGBB", a register and its colour, or nothing.
std::optional<std::pair<int, rt::Rgb6>> keptRegister(const std::string& text)
{
    // "7=#FFFFFF" gives register 7 and its colour. A wrong index and a wrong colour both give
    // nothing, and the caller has one message for the two.
    const auto equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const auto index = wholeNumber(text.substr(0, equals));
    const auto colour = colours::colourOfHex(text.substr(equals + 1));
    if (!index || *index < 0 || *index > 15 || !colour) return std::nullopt;
    return std::pair{*index, *colour};
}

// "0,7,12-15": registers, or nothing.
std::optional<std::vector<int>> registerList(const std::string& text)
{
    std::vector<int> registers;
    std::size_t from = 0;
    // Up to and including the size, so that the empty part after a last comma is seen and refused;
    // an empty text is refused the same way. The last part ends at the size, which sets `from` one
    // past it and ends the loop.
    while (from <= text.size()) {
        const auto comma = std::min(text.find(',', from), text.size());
        const std::string part = text.substr(from, comma - from);
        const auto dash = part.find('-');
        const auto first = wholeNumber(part.substr(0, dash));
        const auto last = dash == std::string::npos ? first : wholeNumber(part.substr(dash + 1));
        // "12-15" gives 12, 13, 14 and 15. "5-3" is refused for its order, and "-3" because
        // nothing stands before the dash. A register listed twice is kept twice.
        if (!first || !last || *first < 0 || *last > 15 || *first > *last) return std::nullopt;
        for (int i = *first; i <= *last; ++i) registers.push_back(i);
        from = comma + 1;
    }
    return registers;
}

}  // namespace

int Commands::runPalette(const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    const Values& v = *values_;
    const std::string help = "sprite12 palette --help";
    if (v.files.empty()) return badCommandLine(errors, "aucune image donnée", help);
    if (!v.output) return badCommandLine(errors, "-o SORTIE.BMP manque", help);
    PaletteOptions options;
    options.pictures = expandPatterns(v.files);
    options.output = *v.output;
    options.verbose = v.verbose;
    for (const auto& text : v.keeps) {
        const auto kept = keptRegister(text);
        if (!kept) return badCommandLine(errors, "--keep attend I=#RRVVBB, I de 0 à 15, pas « " + text + " »", help);
        options.keep.push_back(*kept);
    }
    if (v.keepFrom) {
        // FICHIER or FICHIER:0,7,15: a name may hold ':', a list of registers may not hold anything else.
        const auto colon = v.keepFrom->rfind(':');
        // The last colon is tried: "old.bmp:0,7" gives old.bmp and registers 0 and 7, while in
        // "a:b.bmp" the end is no list and the whole text is the name. A file really called "x:1"
        // is thus read as x with register 1.
        const auto registers = colon == std::string::npos ? std::nullopt : registerList(v.keepFrom->substr(colon + 1));
        options.keepFrom = registers ? v.keepFrom->substr(0, colon) : *v.keepFrom;
        if (registers) options.keepFromRegisters = *registers;
        // ":0,7" is not empty as a whole and so passed the check in run, but it leaves no name
        // once the list is cut off.
        if (options.keepFrom->empty()) return badCommandLine(errors, "nom de fichier vide", help);
    }
    if (v.colours) {
        std::string refusal;
        const auto colours = boundedNumber("--colours", *v.colours, 1, 16, refusal);
        if (!colours) return badCommandLine(errors, refusal, help);
        options.colours = *colours;
    }
    if (const auto refusal = transparentColourOf(options.transparentColour)) return badCommandLine(errors, *refusal, help);
    return palette(options, base, out, errors);
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, const std::filesystem::path& base,
                                  std::ostream& out, std::ostream& errors)
{
    // CLI11 skips the first entry as the program's name, which `args` does not hold. The pointers
    // lead into the strings of `args`, so those must stay unchanged until the parse is over.
    std::vector<const char*> argv{"sprite12"};
    for (const auto& a : args) argv.push_back(a.c_str());
    CLI::App app{"sprite12"};
    app.set_help_flag();
    Commands subcommands(app);
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        return badCommandLine(errors, subcommands.frenchReason(e), subcommands.helpToSee());
    }
    // No command and no error: nothing returned tells the caller to carry on by itself.
    if (!subcommands.chosen()) return std::nullopt;
    const int status = subcommands.run(base, out, errors);
    // Output may wait in the stream's buffer, so a full disk can show up at the flush alone. Hence
    // the status is settled after it, and a failed write cannot pass for success.
    if (!out.flush()) return outputLost(errors, status);
    return status;
}

}  // namespace commands
