#include "commands/convert.h"

#include <algorithm>
#include <map>
#include <string>

#include "basic/bsave.h"
#include "basic/dos_names.h"
#include "basic/identifiers.h"
#include "formats/picture_file.h"
#include "offscreen/capture.h"
#include "offscreen/headless.h"
#include "offscreen/input_file.h"
#include "sheets/limits.h"
#include "sheets/sheet_parts.h"
#include "system/failure.h"
#include "system/file_keys.h"
#include "system/safe_write.h"

namespace commands {
namespace {

// The progress line is rewritten in place and erased before any other line.
class Progress {
public:
    Progress(std::ostream& out, bool shown) : out_(out), shown_(shown) {}
    void show(std::size_t done, std::size_t total, const std::filesystem::path& current)
    {
        if (!shown_) return;
        out_ << "\r\033[KConversion : " << done << "/" << total << " faits, en cours : " << current.string()
             << std::flush;
    }
    void erase()
    {
        if (shown_) out_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& out_;
    bool shown_;
};

// The names of a picture's files, each of `names` its extension (".spt",
// ".msk") on the way in: the picture's own stem before it, followed by the
// part's number past the first part of a sheet cut in parts, or with
// --dos-names the whole in capitals, the stem cut so that it and the number
// make 8 characters at most; why not, or nothing.
std::optional<std::string> targetNames(const std::filesystem::path& picture, bool dosNames, std::size_t part,
                                       std::vector<std::string>& names)
{
    const std::string stem = sheets::partStem(picture.stem().string(), part, dosNames);
    for (std::string& name : names) {
        if (!dosNames) {
            name = stem + name;
            continue;
        }
        name = basic::inCapitals(stem + name);
        if (const auto fault = basic::dosNameFault(name)) return *fault + " : " + name + " (--dos-names ne change que la casse)";
    }
    return std::nullopt;
}

// The files of one call: one headless machine for all of them, and all their
// files written together at the end.
class Conversion {
    using Targets = std::vector<std::pair<std::filesystem::path, rt::FileKey>>;

public:
    Conversion(const ConvertOptions& options, const std::filesystem::path& base, colours::ReferencePalette& reference,
               std::ostream& errors, Progress& line)
        : options_(options), reference_(reference), errors_(errors), line_(line), headless_(base)
    {
        std::string unresolved;  // then nothing is read there
        palette_ = keys_.read(reference.source(), unresolved);
    }

    // Why `file` was not converted, or nothing.
    std::optional<std::string> run(const std::filesystem::path& file)
    {
        const std::filesystem::path folder = options_.outDir ? *options_.outDir : file.parent_path();
        const std::vector<std::string> extensions = options_.mask ? std::vector<std::string>{".spt", ".msk"}
                                                                  : std::vector<std::string>{".spt"};
        std::vector<std::string> names = extensions;
        if (auto refusal = targetNames(file, options_.dosNames, 0, names)) return refusal;
        // Refused from its header when the grid (or the screen) cannot take it.
        const formats::PictureLimits limits = sheets::sheetLimits(options_.frames.grid);
        std::string reason;
        const auto fileKey = keys_.read(file, reason);
        // A picture that cannot be resolved cannot be opened either: its reading says why.
        if (!fileKey) return offscreen::loadPicture(file, limits).frames.refusal.value_or(reason);
        // Read first, so that a file that is no picture (a sprite, say) is refused as such.
        formats::AnimationRead read = offscreen::loadPicture(file, limits, options_.frames.layers).frames;
        if (read.refusal) return read.refusal;
        Targets targets;
        if (auto refusal = resolve(folder, names, fileKey, targets)) return refusal;

        sheets::PictureFrames picture;
        if (auto refusal = sheets::framesOf(std::move(read), reference_, options_.colours, options_.frames, picture))
            return refusal;
        offscreen::Frames frames;
        const char* what = options_.frames.grid ? "case" : "image";
        if (auto refusal = offscreen::captureFrames(headless_, picture, what, options_.mask, frames)) return refusal;
        // A sheet no one array holds goes in parts of whole frames, each a sheet of its own.
        const long frameBytes = frames.count > 0 ? static_cast<long>(frames.sprite.size()) / frames.count : 0;
        std::vector<std::vector<std::string>> parts{sheets::sheetParts(frames.sprite, frameBytes)};
        if (options_.mask) parts.push_back(sheets::sheetParts(frames.mask, frameBytes));
        for (std::size_t part = 1; part < parts[0].size(); ++part) {
            names = extensions;
            if (auto refusal = targetNames(file, options_.dosNames, part, names)) return refusal;
            if (auto refusal = resolve(folder, names, fileKey, targets)) return refusal;
        }
        if (parts[0].size() > 1) {
            std::string files;
            for (std::size_t i = 0; i < targets.size(); i += extensions.size())
                files += (files.empty() ? "" : ", ") + targets[i].first.filename().string();
            warn(file.string() + " : " + std::to_string(frames.sprite.size() / 2) + " mots, plus que les " +
                 std::to_string(sheets::kLargestPartWords) + " d'un tableau de QuickBASIC (64 Ko) : en " +
                 std::to_string(parts[0].size()) + " parties de " + std::to_string(sheets::framesPerPart(frameBytes / 2)) +
                 " images au plus, chacune son fichier (" + files + ")");
        }
        if (const long moved = picture.column.moved; moved > 0)
            warn(file.string() + " : " + std::to_string(moved) + (moved > 1 ? " pixels ont pris" : " pixel a pris") +
                 (options_.colours.dither == colours::Dither::none ? " la couleur la plus proche de la palette"
                                                                   : " les couleurs tramées de la palette"));
        // Holes the file's alpha did not make are said, so that none comes as a
        // surprise: a rule the user gave even when it found nothing, a 4-bit
        // bitmap's colour 0 where it found some.
        const auto& through = picture.column.transparent;
        const long clear = static_cast<long>(std::count(through.begin(), through.end(), 1));
        const bool told = options_.colours.transparent || options_.colours.transparentColour;
        if (const std::string& rule = picture.column.clearRule; !rule.empty() && (told || clear > 0)) {
            warn(file.string() + " : " +
                     (clear == 0   ? std::string("aucun pixel n'est transparent")
                      : clear == 1 ? std::string("1 pixel est transparent")
                                   : std::to_string(clear) + " pixels sont transparents") +
                     " (" + rule + ")");
        }
        if (!picture.column.differing.empty())
            warn(file.string() + " : " + colours::differingTable(picture.column, reference_) +
                 " : le jeu les montrera dans les couleurs de sa palette ; essayez --palette " +
                 (reference_.file().empty() ? "FICHIER" : reference_.file()) +
                 " (chaque pixel au registre de sa couleur), ou les lignes PALETTE de sprite12 info --basic " + file.string());
        for (const auto& target : targets)
            if (const auto fault = basic::dosNameFault(target.first.filename().string())) warn(*fault + " : " + target.first.string());
        return write(targets, parts, file);
    }

    // Every file written in place; one line for each picture whose files could not be. False when any failed.
    bool commit()
    {
        const auto failures = files_.commit([&](const std::filesystem::path& folder) {
            warn("le dossier " + folder.string() + " est pris par une autre écriture : attente de sa fin");
        });
        std::string ignored;  // each target was resolved before it was written
        for (const auto& failure : failures)
            errors_ << "sprite12 convert : " << written_.at(*keys_.written(failure.target, ignored)).string() << " : "
                    << writeFailure(failure) << '\n';
        return failures.empty();
    }

private:
    // A line of its own, under the progress line.
    void warn(const std::string& text)
    {
        line_.erase();
        errors_ << "sprite12 convert : " << text << '\n';
    }

    // What could not be written, and what the picture's older files are now.
    static std::string writeFailure(const rt::WholeFiles::Failure& failure)
    {
        std::string outcome;
        if (!failure.replaced.empty()) {
            for (const auto& file : failure.replaced) outcome += (outcome.empty() ? "" : ", ") + file.string();
            outcome += failure.replaced.size() > 1 ? " ont pourtant été remplacés" : " a pourtant été remplacé";
        } else {
            std::vector<std::filesystem::path> older;
            std::error_code ignored;
            for (const auto& file : failure.unit)
                if (std::filesystem::is_regular_file(file, ignored)) older.push_back(file);
            if (older.size() == 2) outcome = "l'ancienne paire est restée intacte";
            else if (older.size() == 1) outcome = "l'ancien fichier " + older[0].string() + " est resté intact";
            else outcome = "rien n'a été écrit pour cette image";
        }
        return "écriture de " + failure.target.string() + " impossible : " + failure.reason + " (" + outcome + ")";
    }

    static std::string writeFailure(const std::filesystem::path& target, const std::string& reason)
    {
        return writeFailure({target, reason, {target}, {}});
    }

    // The targets of `names`, files of `folder`, after those of `targets`; why one cannot be written, or nothing.
    std::optional<std::string> resolve(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                       const std::optional<rt::FileKey>& fileKey, Targets& targets)
    {
        std::string reason;
        for (const std::string& name : names) {
            const std::filesystem::path target = folder / name;
            const auto key = keys_.written(target, reason);
            if (!key) return writeFailure(target, reason);
            if (key == fileKey) return "le fichier écrit serait l'image elle-même";
            if (key == palette_) return "le fichier écrit serait la palette " + reference_.source().string();
            const auto earlier = written_.find(*key);
            if (earlier != written_.end())
                return target.string() + " vient déjà d'être écrit pour " + earlier->second.string();
            const auto same = [&](const auto& other) { return other.second == *key; };
            if (std::any_of(targets.begin(), targets.end(), same))
                return target.string() + " serait écrit deux fois pour cette image";
            targets.emplace_back(target, *key);
        }
        return std::nullopt;
    }

    // The files of one picture (part by part its sprite, then its mask when
    // there is one), written together or not at all.
    std::optional<std::string> write(const Targets& targets, std::vector<std::vector<std::string>>& parts,
                                     const std::filesystem::path& picture)
    {
        std::vector<rt::WholeFiles::File> files;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            std::string& arrays = parts[i % parts.size()][i / parts.size()];
            if (options_.bsave) arrays.insert(0, basic::bsaveHeader(static_cast<long>(arrays.size())));
            files.push_back({targets[i].first, arrays});
        }
        if (const auto failure = files_.add(files)) return writeFailure(*failure);
        for (const auto& target : targets) written_.emplace(target.second, picture);
        return std::nullopt;
    }

    const ConvertOptions& options_;
    colours::ReferencePalette& reference_;
    std::ostream& errors_;
    Progress& line_;
    offscreen::Headless headless_;
    rt::WholeFiles files_;
    rt::FileKeys keys_;
    std::optional<rt::FileKey> palette_;  // the file of the reference palette
    std::map<rt::FileKey, std::filesystem::path> written_;  // each file written, and its picture
};

}  // namespace

int convert(const ConvertOptions& options, const std::filesystem::path& base, std::ostream& errors, bool progress)
{
    if (options.outDir) {
        std::error_code error;
        if (!std::filesystem::is_directory(*options.outDir, error)) {
            errors << "sprite12 convert : répertoire de sortie introuvable : " << options.outDir->string() << '\n';
            return 1;
        }
    }
    colours::ReferencePalette reference = offscreen::referencePalette(options.colours.palette, base);
    // A palette asked for is checked at once; the default one only once a picture needs it.
    if (options.colours.palette)
        if (const auto refusal = reference.load()) {
            errors << "sprite12 convert : " << *refusal << '\n';
            return 1;
        }
    Progress line(errors, progress && options.bitmaps.size() > 1);
    Conversion conversion(options, base, reference, errors, line);
    int status = 0;
    for (std::size_t i = 0; i < options.bitmaps.size(); ++i) {
        const auto& bitmap = options.bitmaps[i];
        line.show(i, options.bitmaps.size(), bitmap);
        // A refusal names the bitmap before its reason; a failing service names it itself.
        std::string failure;
        try {
            if (const auto refusal = conversion.run(bitmap)) failure = bitmap.string() + " : " + *refusal;
        } catch (const rt::ServiceFailure& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            line.erase();
            errors << "sprite12 convert : " << failure << '\n';
            status = 1;
        }
    }
    line.erase();
    if (!conversion.commit()) status = 1;
    return status;
}

}  // namespace commands
