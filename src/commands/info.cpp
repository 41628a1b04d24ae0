#include "commands/info.h"

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "basic/data_lines.h"
#include "basic/dos_text.h"
#include "basic/identifiers.h"
#include "basic/literals.h"
#include "basic/loader.h"
#include "basic/slice_lines.h"
#include "formats/picture_file.h"
#include "offscreen/file_kind.h"
#include "offscreen/headless.h"
#include "offscreen/input_file.h"
#include "reports/memory_report.h"
#include "reports/picture_report.h"
#include "reports/report.h"
#include "reports/sprite_report.h"
#include "sheets/picture_frames.h"
#include "sheets/sheet_parts.h"
#include "sheets/sheet_layout.h"
#include "sheets/sprite_files.h"
#include "system/dos_path.h"
#include "system/errors.h"
#include "system/failure.h"
#include "system/file_keys.h"
#include "system/safe_write.h"

namespace commands {
namespace {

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

    // The stem of the names of a slice named `name`.
    std::string sliceStem(const std::string& name) { return names_.stem(name, basic::sliceSuffixes()); }

    // The stem of the constants of a tag named `name`.
    std::string tagStem(const std::string& name) { return names_.stem(name, {basic::kFirstSuffix, basic::kLastSuffix}); }

private:
    rt::FileKeys keys_;
    std::map<rt::FileKey, std::string> stems_;
    basic::BasicNames names_;
};

// The sprite file of the pair that `file` is one of.
std::filesystem::path spriteOf(const std::filesystem::path& file)
{
    return sheets::isMaskFile(file) ? sheets::companion(file) : file;
}

// What the lines take of one file: a sprite or mask file's words, or a
// picture's colours and the times of its frames.
struct Read {
    bool picture = false;
    offscreen::FileKind kind = offscreen::FileKind::other;  // by its first bytes
    sheets::SpriteFile sprite;
    std::optional<std::string> refusal;  // of the picture
    rt::Palette registers;
    basic::FrameTimes times;  // without the picture's name, which each use gives
    // The colours the default palette lacks: its PALETTE lines would not
    // show them, though its times stand.
    std::string lacking;
};

// The files of one command, each read once, however many times the command
// names it, alone or beside another file: the pictures, sprites and masks of
// --basic, the sprites and masks of --data.
class Files {
public:
    Files(const std::filesystem::path& base, const colours::ColourOptions& colours)
        : headless_(base), palette_(offscreen::referencePalette(colours.palette, base)), colours_(colours)
    {
        // The times of a sprite's picture stand whatever colours the palette lacks.
        colours_.describing = true;
    }

    colours::ReferencePalette& palette() { return palette_; }
    // The machine the files are read on.
    offscreen::Headless& headless() { return headless_; }

    // A file that cannot be opened throws rt::ServiceFailure, and is tried
    // again the next time it is asked for.
    const Read& read(const std::filesystem::path& file)
    {
        std::string unresolved;
        const auto key = keys_.read(file, unresolved);
        // A file that cannot be resolved cannot be opened either: its opening says why.
        if (!key) return unresolved_.emplace_back(readOnce(file));
        auto found = read_.find(*key);
        if (found == read_.end()) found = read_.emplace(*key, readOnce(file)).first;
        return found->second;
    }

private:
    Read readOnce(const std::filesystem::path& file)
    {
        offscreen::InputFile input(headless_.programme, file);
        Read read;
        read.kind = input.kind();
        read.picture = input.isPicture();
        if (!read.picture) {
            read.sprite = input.sprite();
            return read;
        }
        sheets::PictureFrames frames;
        read.refusal = sheets::framesOf(input.picture().frames, palette_, colours_, {}, frames);
        if (read.refusal) return read;
        read.registers = frames.column.registers;
        read.times = basic::timesOf({}, frames);
        read.lacking = frames.column.lacking;
        return read;
    }

    offscreen::Headless headless_;
    colours::ReferencePalette palette_;
    colours::ColourOptions colours_;
    rt::FileKeys keys_;
    std::map<rt::FileKey, Read> read_;
    std::deque<Read> unresolved_;
};

// The times of a picture's frames under the picture's name.
basic::FrameTimes named(basic::FrameTimes times, const std::filesystem::path& picture)
{
    times.picture = picture;
    return times;
}

// A pair of the loader for the sprite or mask `file`, read as `found`.
basic::SpritePair pairOf(const std::filesystem::path& file, const sheets::SpriteFile& found)
{
    basic::SpritePair pair;
    const std::filesystem::path other = sheets::companion(file);
    std::error_code ignored;
    pair.sprite = sheets::isMaskFile(file) ? other : file;
    pair.mask = sheets::isMaskFile(file) ? file : other;
    (sheets::isMaskFile(file) ? pair.spriteExists : pair.maskExists) = std::filesystem::exists(other, ignored);
    const sheets::SheetLayout layout = sheets::sheetLayout(found.words);
    pair.width = layout.width, pair.height = layout.height;
    pair.words = layout.frameWords;
    pair.frames = layout.frames;
    pair.bsave = found.bsave;
    return pair;
}

// The parts after `first`, read as `read`, of a sheet convert cut in parts:
// beside it, by the names convert gives them, each of its size. Every part
// but the last is full, as convert cuts them: a sprite that is not full is
// no first part, whatever files of a name like a part's are beside it, and
// the search stops after the first part that is not full, or at a part
// missing, refused or of another size.
std::vector<std::filesystem::path> nextParts(Files& files, const std::filesystem::path& first, const sheets::SpriteFile& read)
{
    const sheets::SheetLayout layout = sheets::sheetLayout(read.words);
    const long full = sheets::framesPerPart(layout.frameWords);
    std::vector<std::filesystem::path> parts;
    for (long frames = layout.frames; frames == full;) {
        std::optional<std::filesystem::path> found;
        for (const bool cut : {false, true}) {
            const auto file = first.parent_path() /
                              (sheets::partStem(first.stem().string(), parts.size() + 1, cut) + first.extension().string());
            std::error_code ignored;
            if (!found && std::filesystem::is_regular_file(file, ignored)) found = file;
        }
        if (!found) break;
        const sheets::SpriteFile& next = files.read(*found).sprite;
        const sheets::SheetLayout its = sheets::sheetLayout(next.words);
        if (next.refusal || its.width != layout.width || its.height != layout.height) break;
        parts.push_back(*found);
        frames = its.frames;
    }
    return parts;
}

// The pictures and pairs of --basic, each pair once, and their lines.
class Listing {
public:
    Listing(Files& files, PairStems& stems) : files_(files), stems_(stems) {}

    // A picture gives its colours and the sprites convert made of it; a
    // sprite or mask file its pair.
    std::optional<std::string> add(const std::filesystem::path& file)
    {
        const Read& read = files_.read(file);
        if (!read.picture) return addPair(file, read.sprite, std::nullopt);
        if (read.refusal) return read.refusal;
        if (!read.lacking.empty()) return read.lacking;
        pictures_.push_back({file, read.registers});
        // The sprite file convert writes beside the picture, when there is one.
        const auto sprite = sheets::besideWith(file, {".spt", ".SPT"});
        if (!sprite) return std::nullopt;
        const basic::FrameTimes times = named(read.times, file);
        return addPair(*sprite, files_.read(*sprite).sprite, times.given ? std::optional(times) : std::nullopt);
    }

    std::string text(basic::Letters letters) const { return basic::basicLoader(pictures_, pairs_, letters); }
    bool empty() const { return pictures_.empty() && pairs_.empty(); }

private:
    // The pair of `file`, read as `found`, its frames timed by `times` or by
    // the picture beside it.
    std::optional<std::string> addPair(const std::filesystem::path& file, const sheets::SpriteFile& found,
                                       std::optional<basic::FrameTimes> times)
    {
        if (found.refusal) return found.refusal;
        basic::SpritePair pair = pairOf(file, found);
        std::string reason;
        bool first = false;
        const auto stem = stems_.of(pair.sprite, first, reason);
        if (!stem) return reason;
        if (!first) return std::nullopt;
        pair.stem = *stem;
        if (!times)
            if (const auto picture = sheets::framesBeside(pair.sprite))
                if (const Read& beside = files_.read(*picture); !beside.refusal) times = named(beside.times, *picture);
        if (times) pair.times = *times;
        for (const auto& tag : pair.times.tags) pair.times.tagStems.push_back(stems_.tagStem(tag.name));
        for (const auto& slice : pair.times.slices) pair.times.sliceStems.push_back(stems_.sliceStem(slice.name));
        pairs_.push_back(pair);
        addParts(pairs_.size() - 1);
        return std::nullopt;
    }

    // The next parts beside the sprite file of pairs_[first] (nextParts),
    // each a pair of its own, and in the first the stems and frames of all
    // of them; up to a part given already.
    void addParts(std::size_t first)
    {
        if (!pairs_[first].spriteExists) return;
        const auto parts = nextParts(files_, pairs_[first].sprite, files_.read(pairs_[first].sprite).sprite);
        if (parts.empty()) return;
        pairs_[first].partStems = {pairs_[first].stem};
        pairs_[first].partFrames = {pairs_[first].frames};
        for (const auto& file : parts) {
            basic::SpritePair pair = pairOf(file, files_.read(file).sprite);
            std::string reason;
            bool fresh = false;
            const auto stem = stems_.of(pair.sprite, fresh, reason);
            if (!stem || !fresh) break;
            pair.stem = *stem;
            pairs_[first].partStems.push_back(*stem);
            pairs_[first].partFrames.push_back(pair.frames);
            pairs_.push_back(pair);
        }
    }

    Files& files_;
    PairStems& stems_;
    std::vector<basic::PictureColours> pictures_;
    std::vector<basic::SpritePair> pairs_;
};

// The files --data gave already: those given, and the parts after a sheet's
// first part given; and the sheets in parts whose table it gave.
struct DataGiven {
    std::set<std::filesystem::path> given, parts;
    std::set<std::string> tables;
};

std::optional<std::string> dataOf(Files& files, const std::filesystem::path& file, PairStems& stems, DataGiven& done,
                                  std::ostream& out)
{
    const Read& read = files.read(file);
    // A file the bitmap reader takes without "BM" is a BMP all the same.
    if (read.picture)
        return offscreen::wrongKind(offscreen::Wanted::sprite,
                                    read.kind == offscreen::FileKind::other && !read.refusal ? offscreen::FileKind::bmp : read.kind,
                                    file);
    if (read.sprite.refusal) return read.sprite.refusal;
    const std::filesystem::path normal = file.lexically_normal();
    if (done.parts.count(normal) > 0) return std::nullopt;
    std::string reason;
    bool first = false;
    const auto stem = stems.of(spriteOf(file), first, reason);
    if (!stem) return reason;
    const auto lines = [&](const std::filesystem::path& of, const rt::IntArray& words, const std::string& array) {
        out << basic::dataLines(of.filename().string() + " : " + reports::plural(static_cast<long>(words.size()), "mot") +
                                    " (sprite12 info --data)",
                                array, words.words());
    };
    lines(file, read.sprite.words, basic::arrayOf(*stem, sheets::isMaskFile(file)));
    done.given.insert(normal);
    const auto parts = nextParts(files, file, read.sprite);
    if (parts.empty()) return std::nullopt;
    // The parts' arrays, then the table of the frames, as --basic gives them.
    basic::SpritePair sheet = pairOf(file, read.sprite);
    sheet.stem = *stem;
    sheet.partStems = {*stem};
    sheet.partFrames = {sheet.frames};
    for (const auto& part : parts) {
        const sheets::SpriteFile& words = files.read(part).sprite;
        bool fresh = false;
        const auto partStem = stems.of(spriteOf(part), fresh, reason);
        if (!partStem) return reason;
        sheet.partStems.push_back(*partStem);
        sheet.partFrames.push_back(sheets::sheetLayout(words.words).frames);
        if (done.given.count(part.lexically_normal()) > 0 || !done.parts.insert(part.lexically_normal()).second) continue;
        out << '\n';
        lines(part, words.words, basic::arrayOf(*partStem, sheets::isMaskFile(part)));
    }
    if (done.tables.insert(*stem).second) out << basic::partTable(sheet, basic::Letters::ascii);
    return std::nullopt;
}

// The report on a file refused for what it is: a sprite taken for a picture,
// a PNG named .spt, a text.
std::string refusedKind(const std::filesystem::path& file, offscreen::FileKind kind, const std::string& refusal,
                        std::ostream& out)
{
    out << file.string() << " : " << offscreen::kindHeading(kind, file) << '\n';
    reports::Report(out).line("refusé", refusal);
    return refusal;
}

// The report on `file`, from its one reading.
std::optional<std::string> describe(offscreen::Headless& h, const std::filesystem::path& file,
                                    colours::ReferencePalette& palette, const colours::ColourOptions& colours,
                                    std::vector<reports::ArrayUse>& arrays, std::ostream& out)
{
    // A picture that cannot be read gets its one line on stderr, and nothing on out.
    if (formats::isPictureName(file).value_or(false))
        if (const auto why = rt::notAReadableFile(file))
            throw rt::ServiceFailure("Impossible d'ouvrir " + file.string() + " : " + *why);
    offscreen::InputFile input(h.programme, file);
    if (input.isPicture()) {
        formats::PictureFile read = input.picture();
        if (!input.refusedForItsKind()) return reports::describePicture(file, std::move(read), palette, colours, out);
        return refusedKind(file, input.kind(), *read.frames.refusal, out);
    }
    const sheets::SpriteFile read = input.sprite();
    if (input.refusedForItsKind()) return refusedKind(file, input.kind(), *read.refusal, out);
    auto refusal = reports::describeSprite(file, read, out);
    if (!refusal) arrays.push_back(reports::arrayOf(file, read));
    return refusal;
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
// mask beside a picture; the picture with frames beside them whose durations
// they give; the palette.
std::vector<std::filesystem::path> filesUsed(const InfoOptions& options, const std::filesystem::path& base)
{
    std::vector<std::filesystem::path> used;
    for (const auto& file : options.files) {
        used.push_back(file);
        if (!formats::isPictureFile(file)) used.push_back(sheets::companion(file));
        else
            for (const char* extension : {".spt", ".SPT", ".msk", ".MSK"})
                used.push_back(std::filesystem::path(file).replace_extension(extension));
        if (const auto picture = sheets::framesBeside(file)) used.push_back(*picture);
    }
    used.push_back(colours::ReferencePalette(options.colours.palette, base).source());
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
    if (keys.readsAny(filesUsed(options, base), *written))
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
    Files files(base, options.colours);
    PairStems stems;
    Listing listing(files, stems);
    std::vector<reports::ArrayUse> arrays;  // of the sprite and mask files described
    DataGiven given;
    for (const auto& file : options.files) {
        if (const auto unfit = unfitName(options, file)) {
            errors << "sprite12 info : " << *unfit << '\n';
            status = 1;
            continue;
        }
        std::string failure;
        try {
            std::optional<std::string> refusal;
            if (options.basic) {
                refusal = listing.add(file);
            } else {
                if (&file != &options.files.front()) to << '\n';
                refusal = options.data ? dataOf(files, file, stems, given, to)
                                       : describe(files.headless(), file, files.palette(), options.colours, arrays, to);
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
    reports::describeMemory(arrays, to);
    // A file of -o is in CP850, which has the accents of the comments; a
    // terminal's lines, often sent on to a .bas that a DOS editor reads in
    // CP850 too, keep to ASCII, which reads the same in both.
    if (options.basic && !listing.empty())
        to << listing.text(options.output ? basic::Letters::accented : basic::Letters::ascii);
    // No lines leave an older file as it is.
    if (options.output && lines.str().find_first_not_of('\n') != std::string::npos)
        if (const auto failure = writeLines(*options.output, lines.str())) {
            errors << "sprite12 info : " << *failure << '\n';
            status = 1;
        }
    return status;
}

}  // namespace commands
