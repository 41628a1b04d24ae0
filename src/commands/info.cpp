#include "commands/info.h"

#include <map>
#include <sstream>
#include <string>

#include "basic/identifiers.h"
#include "formats/picture_file.h"
#include "basic/loader.h"
#include "basic/literals.h"
#include "basic/bsave.h"
#include "basic/data_lines.h"
#include "basic/dos_text.h"
#include "system/file_keys.h"
#include "sheets/sprite_files.h"
#include "sheets/picture_frames.h"
#include "reports/picture_report.h"
#include "offscreen/reading.h"
#include "reports/report.h"
#include "sheets/sheet_layout.h"
#include "system/dos_path.h"
#include "system/failure.h"
#include "machine/image_array.h"
#include "system/safe_write.h"

namespace commands {
namespace {

std::string completeness(const sheets::SheetLayout& layout, bool oddByte)
{
    const long extra = layout.extraWords;
    std::string text = extra == 0  ? "oui"
                       : extra < 0 ? "non : il manque " + reports::plural(-extra, "mot") + " (PUT les prend pour 0)"
                                   : "oui, suivi de " + reports::plural(extra, "mot") + " en trop";
    return oddByte ? text + ", et un dernier octet isolé" : text;
}

std::string arrayName(const std::string& stem, const std::filesystem::path& file)
{
    return stem + (sheets::isMaskFile(file) ? basic::kMaskSuffix : basic::kSpriteSuffix);
}

// The stems of the pairs' arrays, in the order the pairs first come: one
// naming for --basic and --data, so that both give a file the same arrays.
class PairStems {
public:
    // The stem of the pair of the sprite file `sprite`; whether it is new in
    // `first`. Nothing, and `reason`, when the file cannot be resolved.
    std::optional<std::string> of(const std::filesystem::path& sprite, bool& first, std::string& reason)
    {
        const auto key = keys_.read(sprite, reason);
        if (!key) return std::nullopt;
        const auto [found, added] = stems_.try_emplace(*key);
        first = added;
        if (added) found->second = names_.pairStem(sprite);
        return found->second;
    }

    // The stem of the constants of a tag named `name`.
    std::string tagStem(const std::string& name) { return names_.stem(name, {basic::kFirstSuffix, basic::kLastSuffix}); }

private:
    rt::FileKeys keys_;
    std::map<rt::FileKey, std::string> stems_;
    basic::BasicNames names_;
};

// The sprite file of the pair that `file` is one of.
std::filesystem::path spriteOf(const std::filesystem::path& file) { return sheets::isMaskFile(file) ? sheets::companion(file) : file; }

std::optional<std::string> describeSprite(Programme& p, const std::filesystem::path& file, std::ostream& out)
{
    const offscreen::SpriteFile found = offscreen::loadSprite(p, file);
    out << file.string() << " : " << (sheets::isMaskFile(file) ? "masque" : "sprite") << '\n';
    reports::Report report(out);
    const long data = found.length - (found.bsave ? basic::kBsaveHeaderBytes : 0);
    if (found.bsave) report.line("format", "BSAVE (en-tête de 7 octets, puis les mots)");
    if (data >= 4) report.line("taille", std::to_string(p.sprite.wordOr0(0)) + "x" + std::to_string(p.sprite.wordOr0(1)));
    report.line("octets", std::to_string(found.length) +
                              (found.bsave ? " (7 d'en-tête, puis " + std::to_string(data) + ")" : ""));
    if (found.refusal) {
        report.line("refusé", *found.refusal);
        return found.refusal;
    }
    const sheets::SheetLayout layout = sheets::sheetLayout(p.sprite);
    report.line("mots", std::to_string(p.sprite.size()));
    if (layout.frames > 1)
        report.line("images", std::to_string(layout.frames) + " tableaux complets de " +
                                  std::to_string(layout.frameWords) + " mots : l'image k à partir de l'élément k * " +
                                  std::to_string(layout.frameWords));
    report.line("complet", completeness(layout, data % 2 == 1));
    report.line("tableau", "DIM " + arrayName(basic::BasicNames().pairStem(file), file) + "(0 TO " +
                               std::to_string(layout.frames * layout.frameWords - 1) + ") AS INTEGER");
    return std::nullopt;
}

// A pair of the loader for the sprite or mask `file`; its refusal, or nothing.
std::optional<std::string> pairOf(Programme& p, const std::filesystem::path& file, basic::SpritePair& pair)
{
    const offscreen::SpriteFile found = offscreen::loadSprite(p, file);
    if (found.refusal) return found.refusal;
    const std::filesystem::path other = sheets::companion(file);
    std::error_code ignored;
    pair.sprite = sheets::isMaskFile(file) ? other : file;
    pair.mask = sheets::isMaskFile(file) ? file : other;
    (sheets::isMaskFile(file) ? pair.spriteExists : pair.maskExists) = std::filesystem::exists(other, ignored);
    const sheets::SheetLayout layout = sheets::sheetLayout(p.sprite);
    pair.width = layout.width, pair.height = layout.height;
    pair.words = layout.frameWords;
    pair.frames = layout.frames;
    pair.bsave = found.bsave;
    return std::nullopt;
}

// The sprite file convert writes beside `picture`, when there is one.
std::optional<std::filesystem::path> spriteBeside(const std::filesystem::path& picture)
{
    return sheets::besideWith(picture, {".spt", ".SPT"});
}

basic::FrameTimes timesOf(const std::filesystem::path& picture, const sheets::PictureFrames& frames)
{
    basic::FrameTimes times{picture, frames.durationsMs, frames.timed, frames.tags, {}, frames.count};
    times.canvasWidth = static_cast<int>(frames.canvasWidth), times.canvasHeight = static_cast<int>(frames.canvasHeight);
    if (const auto visible = sheets::visiblePart(frames)) {
        times.trimX = static_cast<int>(visible->x), times.trimY = static_cast<int>(visible->y);
        times.trimWidth = static_cast<int>(visible->width), times.trimHeight = static_cast<int>(visible->height);
    }
    return times;
}

class Basic {
public:
    Basic(Programme& p, colours::ReferencePalette& palette, const colours::ColourOptions& colours, PairStems& stems)
        : p_(p), palette_(palette), colours_(colours), stems_(stems)
    {
    }

    // A picture gives its colours and the sprites convert made of it; a
    // sprite or mask file its pair.
    std::optional<std::string> add(const std::filesystem::path& file)
    {
        if (!formats::isPictureFile(file)) return addPair(file, std::nullopt);
        sheets::PictureFrames frames;
        if (auto refusal = sheets::readFrames(file, formats::kPictureLimits, palette_, colours_, {}, frames)) return refusal;
        pictures_.push_back({file, frames.column.registers});
        const auto sprite = spriteBeside(file);
        if (!sprite) return std::nullopt;
        return addPair(*sprite, frames.timed ? std::optional(timesOf(file, frames)) : std::nullopt);
    }

    std::string text() const { return basic::basicLoader(pictures_, pairs_); }
    bool empty() const { return pictures_.empty() && pairs_.empty(); }

private:
    // The pair of `file`, its frames timed by `times` or by the picture beside it.
    std::optional<std::string> addPair(const std::filesystem::path& file, std::optional<basic::FrameTimes> times)
    {
        basic::SpritePair pair;
        if (auto refusal = pairOf(p_, file, pair)) return refusal;
        if (!times)
            if (const auto picture = sheets::framesBeside(pair.sprite)) {
                sheets::PictureFrames frames;
                if (!sheets::readFrames(*picture, formats::kPictureLimits, palette_, colours_, {}, frames)) times = timesOf(*picture, frames);
            }
        if (times) pair.times = *times;
        std::string reason;
        bool first = false;
        const auto stem = stems_.of(pair.sprite, first, reason);
        if (!stem) return reason;
        pair.stem = *stem;
        if (!first) return std::nullopt;
        for (const auto& tag : pair.times.tags) pair.times.tagStems.push_back(stems_.tagStem(tag.name));
        pairs_.push_back(pair);
        return std::nullopt;
    }

    Programme& p_;
    colours::ReferencePalette& palette_;
    const colours::ColourOptions& colours_;
    PairStems& stems_;
    std::vector<basic::PictureColours> pictures_;
    std::vector<basic::SpritePair> pairs_;
};

std::optional<std::string> dataOf(Programme& p, const std::filesystem::path& file, PairStems& stems, std::ostream& out)
{
    if (formats::isPictureFile(file)) return "c'est une image : --data va avec les sprites et les masques (sprite12 convert)";
    const offscreen::SpriteFile found = offscreen::loadSprite(p, file);
    if (found.refusal) return found.refusal;
    std::string reason;
    bool first = false;
    const auto stem = stems.of(spriteOf(file), first, reason);
    if (!stem) return reason;
    out << basic::dataLines(file.filename().string() + " : " + reports::plural(static_cast<long>(p.sprite.size()), "mot") +
                         " (sprite12 info --data)",
                     arrayName(*stem, file), p.sprite.words());
    return std::nullopt;
}

// Why the QuickBASIC lines cannot name `file`, its name shown safely; nothing
// when they can. --basic writes the path as DOS names it, in its strings and
// comments, with the names of the pair and of the sprite beside a picture,
// which differ from it only by an extension; --data the name alone, in its
// first comment.
std::optional<std::string> unfitName(const InfoOptions& options, const std::filesystem::path& file)
{
    if (!options.basic && !options.data) return std::nullopt;
    const auto fault = basic::basicNameFault(options.basic ? basic::dosName(file) : file.filename().string());
    if (!fault) return std::nullopt;
    return basic::shownName(file.string()) + " : " + *fault;
}

// The files that the lines of info read or load, which its output must not
// replace: each file given; the other file of its pair, or the sprite and
// mask beside a picture; the palette.
std::vector<std::filesystem::path> filesUsed(const InfoOptions& options, const std::filesystem::path& base)
{
    std::vector<std::filesystem::path> used;
    for (const auto& file : options.files) {
        used.push_back(file);
        if (!formats::isPictureFile(file)) used.push_back(sheets::companion(file));
        else
            for (const char* extension : {".spt", ".SPT", ".msk", ".MSK"})
                used.push_back(std::filesystem::path(file).replace_extension(extension));
    }
    used.push_back(options.colours.palette.value_or(rt::DosPaths(base).toHost(".\\SPRITES\\PAL.BMP")));
    return used;
}

// Why `output` cannot take the lines, or nothing.
std::optional<std::string> unfitOutput(const InfoOptions& options, const std::filesystem::path& base,
                                       const std::filesystem::path& output)
{
    rt::FileKeys keys;
    std::string reason;
    const auto written = keys.written(output, reason);
    if (!written) return "écriture de " + output.string() + " impossible : " + reason;
    // A file that cannot be resolved is not read: its reading refuses it.
    for (const auto& used : filesUsed(options, base))
        if (keys.read(used, reason) == written)
            return output.string() + " est un des fichiers que ces lignes lisent ou chargent : elles iraient dessus";
    return std::nullopt;
}

// The lines in `output` as a DOS text file; why not, or nothing.
std::optional<std::string> writeLines(const std::filesystem::path& output, const std::string& lines)
{
    std::string fault;
    const auto bytes = basic::dosTextFile(lines, fault);
    if (!bytes) return output.string() + " : " + fault;
    try {
        rt::writeWholeFile(output, *bytes);
    } catch (const rt::WriteFailure& failure) {
        return "écriture de " + output.string() + " impossible : " + failure.what();
    }
    return std::nullopt;
}

}  // namespace

int info(const InfoOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    if (options.output)
        if (const auto unfit = unfitOutput(options, base, *options.output)) {
            errors << "sprite12 info : " << *unfit << '\n';
            return 1;
        }
    std::ostringstream lines;
    std::ostream& to = options.output ? lines : out;
    int status = 0;
    colours::ReferencePalette palette(options.colours.palette, base);
    PairStems stems;
    offscreen::Headless basicMachine(base);
    Basic basic(basicMachine.programme, palette, options.colours, stems);
    for (const auto& file : options.files) {
        if (const auto unfit = unfitName(options, file)) {
            errors << "sprite12 info : " << *unfit << '\n';
            status = 1;
            continue;
        }
        offscreen::Headless h(base);
        std::string failure;
        try {
            std::optional<std::string> refusal;
            if (options.basic) {
                refusal = basic.add(file);
            } else {
                if (&file != &options.files.front()) to << '\n';
                if (options.data) refusal = dataOf(h.programme, file, stems, to);
                else if (formats::isPictureFile(file)) refusal = reports::describePicture(h.programme, file, palette, options.colours, to);
                else refusal = describeSprite(h.programme, file, to);
            }
            if (refusal) failure = file.string() + " : " + *refusal;
        } catch (const rt::ServiceFailure& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            errors << "sprite12 info : " << failure << '\n';
            status = 1;
        }
    }
    if (options.basic && !basic.empty()) to << basic.text();
    // No lines leave an older file as it is.
    if (options.output && lines.str().find_first_not_of('\n') != std::string::npos)
        if (const auto failure = writeLines(*options.output, lines.str())) {
            errors << "sprite12 info : " << *failure << '\n';
            status = 1;
        }
    return status;
}

}  // namespace commands
