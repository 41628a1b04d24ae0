#include "commands/info.h"

#include <set>
#include <string>

#include "commands/basic_loader.h"
#include "commands/basic_name.h"
#include "commands/bsave.h"
#include "commands/data_lines.h"
#include "commands/file_keys.h"
#include "commands/file_names.h"
#include "commands/picture_report.h"
#include "commands/reading.h"
#include "commands/report.h"
#include "commands/sheet_file.h"
#include "runtime/failure.h"
#include "runtime/image_array.h"

namespace commands {
namespace {

std::string completeness(const SheetLayout& layout, bool oddByte)
{
    const long extra = layout.extraWords;
    std::string text = extra == 0  ? "oui"
                       : extra < 0 ? "non : il manque " + plural(-extra, "mot") + " (PUT les prend pour 0)"
                                   : "oui, suivi de " + plural(extra, "mot") + " en trop";
    return oddByte ? text + ", et un dernier octet isolé" : text;
}

std::string arrayName(const std::filesystem::path& file)
{
    return arrayStem(file) + (isMaskFile(file) ? kMaskSuffix : kSpriteSuffix);
}

std::optional<std::string> describeSprite(Programme& p, const std::filesystem::path& file, std::ostream& out)
{
    const SpriteFile found = loadSprite(p, file);
    out << file.string() << " : " << (isMaskFile(file) ? "masque" : "sprite") << '\n';
    Report report(out);
    const long data = found.length - (found.bsave ? kBsaveHeaderBytes : 0);
    if (found.bsave) report.line("format", "BSAVE (en-tête de 7 octets, puis les mots)");
    if (data >= 4) report.line("taille", std::to_string(p.sprite.wordOr0(0)) + "x" + std::to_string(p.sprite.wordOr0(1)));
    report.line("octets", std::to_string(found.length) +
                              (found.bsave ? " (7 d'en-tête, puis " + std::to_string(data) + ")" : ""));
    if (found.refusal) {
        report.line("refusé", *found.refusal);
        return found.refusal;
    }
    const SheetLayout layout = sheetLayout(p.sprite);
    report.line("mots", std::to_string(p.sprite.size()));
    if (layout.frames > 1)
        report.line("images", std::to_string(layout.frames) + " tableaux complets de " +
                                  std::to_string(layout.frameWords) + " mots : l'image k à partir de l'élément k * " +
                                  std::to_string(layout.frameWords));
    report.line("complet", completeness(layout, data % 2 == 1));
    report.line("tableau", "DIM " + arrayName(file) + "(0 TO " +
                               std::to_string(layout.frames * layout.frameWords - 1) + ") AS INTEGER");
    return std::nullopt;
}

// A pair of the loader for the sprite or mask `file`; its refusal, or nothing.
std::optional<std::string> pairOf(Programme& p, const std::filesystem::path& file, SpritePair& pair)
{
    const SpriteFile found = loadSprite(p, file);
    if (found.refusal) return found.refusal;
    const std::filesystem::path other = companion(file);
    std::error_code ignored;
    pair.sprite = isMaskFile(file) ? other : file;
    pair.mask = isMaskFile(file) ? file : other;
    (isMaskFile(file) ? pair.spriteExists : pair.maskExists) = std::filesystem::exists(other, ignored);
    const SheetLayout layout = sheetLayout(p.sprite);
    pair.width = layout.width, pair.height = layout.height;
    pair.words = layout.frameWords;
    pair.frames = layout.frames;
    pair.bsave = found.bsave;
    return std::nullopt;
}

// The sprite file convert writes beside `picture`, when there is one.
std::optional<std::filesystem::path> spriteBeside(const std::filesystem::path& picture)
{
    for (const char* extension : {".spt", ".SPT"}) {
        std::filesystem::path sprite = picture;
        sprite.replace_extension(extension);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(sprite, ignored)) return sprite;
    }
    return std::nullopt;
}

class Basic {
public:
    Basic(Programme& p, ReferencePalette& palette, const ColourOptions& colours)
        : p_(p), palette_(palette), colours_(colours)
    {
    }

    // A picture gives its colours and the sprites convert made of it; a
    // sprite or mask file its pair.
    std::optional<std::string> add(const std::filesystem::path& file)
    {
        if (!isPictureFile(file)) return addPair(file);
        PictureColours colours;
        if (auto refusal = pictureColours(file, palette_, colours_, colours)) return refusal;
        pictures_.push_back(colours);
        if (const auto sprite = spriteBeside(file)) return addPair(*sprite);
        return std::nullopt;
    }

    std::string text() const { return basicLoader(pictures_, pairs_); }
    bool empty() const { return pictures_.empty() && pairs_.empty(); }

private:
    std::optional<std::string> addPair(const std::filesystem::path& file)
    {
        SpritePair pair;
        if (auto refusal = pairOf(p_, file, pair)) return refusal;
        std::string reason;
        const auto key = keys_.read(pair.sprite, reason);
        if (!key) return reason;
        if (paired_.insert(*key).second) pairs_.push_back(pair);
        return std::nullopt;
    }

    Programme& p_;
    ReferencePalette& palette_;
    const ColourOptions& colours_;
    std::vector<PictureColours> pictures_;
    std::vector<SpritePair> pairs_;
    FileKeys keys_;
    std::set<FileKey> paired_;
};

std::optional<std::string> dataOf(Programme& p, const std::filesystem::path& file, std::ostream& out)
{
    if (isPictureFile(file)) return "c'est une image : --data va avec les sprites et les masques (sprite12 convert)";
    const SpriteFile found = loadSprite(p, file);
    if (found.refusal) return found.refusal;
    out << dataLines(file.filename().string() + " : " + plural(static_cast<long>(p.sprite.size()), "mot") +
                         " (sprite12 info --data)",
                     arrayName(file), p.sprite.words());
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
    const auto fault = basicNameFault(options.basic ? dosName(file) : file.filename().string());
    if (!fault) return std::nullopt;
    return shownName(file.string()) + " : " + *fault;
}

}  // namespace

int info(const InfoOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    int status = 0;
    ReferencePalette palette(options.colours.palette, base);
    Headless basicMachine(base);
    Basic basic(basicMachine.programme, palette, options.colours);
    for (const auto& file : options.files) {
        if (const auto unfit = unfitName(options, file)) {
            errors << "sprite12 info : " << *unfit << '\n';
            status = 1;
            continue;
        }
        Headless h(base);
        std::string failure;
        try {
            std::optional<std::string> refusal;
            if (options.basic) {
                refusal = basic.add(file);
            } else {
                if (&file != &options.files.front()) out << '\n';
                if (options.data) refusal = dataOf(h.programme, file, out);
                else if (isPictureFile(file)) refusal = describePicture(h.programme, file, palette, options.colours, out);
                else refusal = describeSprite(h.programme, file, out);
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
    if (options.basic && !basic.empty()) out << basic.text();
    return status;
}

}  // namespace commands
