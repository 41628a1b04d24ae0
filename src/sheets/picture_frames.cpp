/*
 * Turns an animation or a sheet into one tall 16-colour column of equal frames. The frames are
 * first stacked into a single picture, or the sheet is taken as it is, and its colours are mapped
 * in one go; only then are the frames of a tag picked, cut out and trimmed. Tags, slices and
 * durations are renumbered to match the frames kept. Each refusal is returned as a message, and an
 * empty optional means that the result is complete.
 */
#include "sheets/picture_frames.h"

#include <algorithm>

#include "sheets/limits.h"

namespace sheets {
namespace {

std::string size(long width, long height) { return std::to_string(width) + "x" + std::to_string(height); }

// The frames of an animation one under the other as one picture, for one
// mapping of their colours: indexed when they all share one table.
formats::Picture stacked(std::vector<formats::Picture>& frames)
{
    // Needs at least one frame, all of one size, which framesOf checks before the call: three
    // frames of 32x16 make a picture of 32x48.
    formats::Picture sheet;
    const formats::Picture& first = frames.front();
    sheet.width = first.width;
    sheet.height = first.height * static_cast<long>(frames.size());
    sheet.kind = first.kind;
    // An index means a colour only through its table, so one frame with another table, or with
    // none, sends the whole stack to plain colours.
    sheet.indexed = std::all_of(frames.begin(), frames.end(), [&](const formats::Picture& f) {
        return f.indexed && f.table == first.table;
    });
    if (sheet.indexed) sheet.table = first.table;  // before the frames go
    for (auto& frame : frames) {
        sheet.alpha = sheet.alpha || frame.alpha;
        if (sheet.indexed) {
            sheet.indices.insert(sheet.indices.end(), frame.indices.begin(), frame.indices.end());
        } else {
            // Row by row, the order in which the column is read back.
            for (long y = 0; y < frame.height; ++y)
                for (long x = 0; x < frame.width; ++x) sheet.colours.push_back(frame.at(x, y));
        }
        frame = {};  // each frame's memory goes as soon as the sheet has it
    }
    return sheet;
}

std::string tagNames(const std::vector<formats::Tag>& tags)
{
    std::string names;
    for (const auto& tag : tags) names += (names.empty() ? "" : ", ") + tag.name;
    return names;
}

// The cells a sheet of `sheet` cut into `cell` holds, left to right then top to bottom.
struct Cells {
    long width = 0, height = 0, columns = 1;
    int count = 1;
    // With 32x32 cells in 3 columns, cell 4 lies at left (4 % 3) * 32 = 32 and top (4 / 3) * 32 =
    // 32. With one column, as for stacked frames, left is 0 and top is k * height.
    long left(int k) const { return (k % columns) * width; }
    long top(int k) const { return (k / columns) * height; }
};

}  // namespace

formats::SliceKey sliceAt(const formats::Slice& slice, int frame)
{
    // The keys must be in order of frame: the one just before the first later key is in force.
    // With keys at 0 and 4, frame 3 gets the first and frame 4 the second. The key returned keeps
    // its own frame number, which may be lower than `frame`.
    const auto after = std::find_if(slice.keys.begin(), slice.keys.end(), [&](const formats::SliceKey& k) { return k.frame > frame; });
    if (after == slice.keys.begin()) return formats::SliceKey{frame};
    return *(after - 1);
}

std::optional<Rectangle> visiblePart(const PictureFrames& frames)
{
    const colours::Picture16& column = frames.column;
    // The bounds start crossed, so the first visible pixel sets all four, and `right` still at -1
    // means there was none.
    long left = column.width, right = -1, top = frames.kept.height, bottom = -1;
    for (long y = 0; y < column.height; ++y)
        for (long x = 0; x < column.width; ++x)
            if (!column.clear(x, y)) {
                // Folds the frames onto one another: with frames 16 high, row 35 of the column is
                // row 3 of its frame.
                const long inFrame = y % frames.kept.height;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, inFrame), bottom = std::max(bottom, inFrame);
            }
    if (right < 0) return std::nullopt;
    // The column begins at the corner of `kept`, so adding that corner gives a place on the
    // canvas. Both bounds are inclusive, hence the + 1.
    return Rectangle{frames.kept.x + left, frames.kept.y + top, right - left + 1, bottom - top + 1};
}

std::optional<std::string> framesOf(formats::AnimationRead read, colours::ReferencePalette& palette,
                                    const colours::ColourOptions& colours, const FrameChoice& choice, PictureFrames& out)
{
    if (read.refusal) return read.refusal;
    formats::Animation& animation = read.animation;
    const bool layered = !choice.layers.only.empty() || !choice.layers.hidden.empty();
    if (layered && animation.layers.empty()) return "--layer et --hide vont avec les calques d'un fichier Aseprite";
    const int frameCount = static_cast<int>(animation.frames.size());
    if (frameCount == 0) return std::string("aucune image");
    // Stacking and cutting use one size for all the frames, so a frame of another size would shift
    // those after it.
    for (int k = 0; k < frameCount; ++k)
        if (const auto& f = animation.frames[static_cast<std::size_t>(k)];
            f.width != animation.width || f.height != animation.height)
            return "l'image " + std::to_string(k) + " a " + size(f.width, f.height) + ", pas la taille du canevas (" +
                   size(animation.width, animation.height) + ")";
    if (choice.grid && frameCount > 1)
        return "--grid découpe une planche, et ce fichier a déjà ses " + std::to_string(frameCount) + " images";

    // A refusal above leaves `out` as the caller had it; one below leaves it partly filled.
    out = PictureFrames{};
    out.canvasWidth = animation.width, out.canvasHeight = animation.height;
    out.durationsMs = animation.durationsMs;
    out.tags = animation.tags;
    out.layers = animation.layers;
    out.kind = animation.kind;
    // Times count only when there is one for each frame; the slice of durations taken further down
    // relies on it.
    out.timed = !choice.grid && !animation.durationsMs.empty() && animation.durationsMs.size() == animation.frames.size();

    Cells cells{animation.width, animation.height, 1, frameCount};
    if (choice.grid) {
        cells.width = choice.grid->width, cells.height = choice.grid->height;
        // Past this check the divisions are exact: 96x64 in cells of 32x32 gives 3 columns and 3 *
        // 2 = 6 cells.
        if (auto refusal = sheetRefusal(animation.width, animation.height, choice.grid)) return refusal;
        cells.columns = animation.width / cells.width;
        cells.count = static_cast<int>(cells.columns * (animation.height / cells.height));
        out.canvasWidth = cells.width, out.canvasHeight = cells.height;
    }

    colours::Picture16 sheet;
    // Either way the frames' pixels leave `animation` here, so nothing below may read them there.
    const formats::Picture picture = frameCount > 1 ? stacked(animation.frames) : std::move(animation.frames.front());
    out.alpha = picture.alpha;
    // A dither draws every frame alike: each cell, or each frame of the column, is one to it.
    const colours::FrameSize frameSize = frameCount > 1 || choice.grid ? colours::FrameSize{cells.width, cells.height} : colours::FrameSize{};
    // The colours are mapped over all the frames before a tag picks some, so the choice of a tag
    // does not change what the mapping is given.
    if (auto refusal = colours::toSixteenColours(picture, palette, colours, sheet, frameSize)) return refusal;

    // Both ends are inclusive.
    int first = 0, last = cells.count - 1;
    if (choice.tag) {
        const auto tag = std::find_if(out.tags.begin(), out.tags.end(),
                                      [&](const formats::Tag& t) { return t.name == *choice.tag; });
        if (tag == out.tags.end())
            return "pas d'étiquette « " + *choice.tag + " »" +
                   (out.tags.empty() ? " : ce fichier n'en a pas" : " (étiquettes : " + tagNames(out.tags) + ")");
        // `first` is set before it bounds `last`. Of 6 frames, a tag 4 to 9 gives 4 to 5, and a
        // reversed tag 4 to 2 gives frame 4 alone.
        first = std::clamp(tag->first, 0, last), last = std::clamp(tag->last, first, last);
    }
    // The tags wholly within the frames kept, counted from the first of them.
    std::vector<formats::Tag> tags;
    // With frames 2 to 5 kept, a tag 3 to 4 becomes 1 to 2, while a tag 1 to 3 is dropped, not
    // shortened.
    for (formats::Tag tag : out.tags)
        if (tag.first >= first && tag.last <= last && tag.first <= tag.last) {
            tag.first -= first, tag.last -= first;
            tags.push_back(tag);
        }
    out.tags = std::move(tags);
    if (!choice.grid)
        for (formats::Slice slice : animation.slices) {
            // The key in force at the first frame kept, then those after it.
            std::vector<formats::SliceKey> keys{sliceAt(slice, first)};
            for (const formats::SliceKey& k : slice.keys)
                if (k.frame > first && k.frame <= last) keys.push_back(k);
            // The key in force may date from before the first frame kept: with `first` at 4, keys
            // at 0 and 6 become 0 and 2.
            for (formats::SliceKey& k : keys) k.frame = std::max(0, k.frame - first);
            slice.keys = std::move(keys);
            out.slices.push_back(std::move(slice));
        }
    // `last` is below the number of durations, since `timed` made that the number of frames.
    // Otherwise the list copied from the file is replaced whole.
    if (out.timed) out.durationsMs = std::vector<int>(out.durationsMs.begin() + first, out.durationsMs.begin() + last + 1);
    else out.durationsMs.assign(static_cast<std::size_t>(last - first + 1), kDefaultDelayMs);

    // The frames kept, whole, one under the other; then only what --trim keeps of them.
    out.count = last - first + 1;
    out.kept = Rectangle{0, 0, cells.width, cells.height};
    // `topOf` and `leftOf` say where a frame starts in the source, so the same copy serves a
    // sheet's cells and a stacked column. It reads `out.count`, which must be set before the call.
    const auto cut = [&](const Rectangle& part, int from, const colours::Picture16& source, const auto& topOf, const auto& leftOf) {
        colours::Picture16 column;
        // The colour data goes along with the pixels, whose indices mean nothing without it.
        column.registers = source.registers, column.byColour = source.byColour, column.moved = source.moved;
        column.differing = source.differing, column.clearRule = source.clearRule, column.lacking = source.lacking;
        column.width = part.width, column.height = part.height * out.count;
        const auto pixels = static_cast<std::size_t>(column.width * column.height);
        column.indices.assign(pixels, 0);
        column.transparent.assign(pixels, 0);
        for (int k = 0; k < out.count; ++k)
            for (long y = 0; y < part.height; ++y) {
                // Cell 4 of a 96-wide sheet of 32x32 cells, row 5: it is read from (32 + 5) * 96 +
                // 32 = 3584 and written, when all is kept, at (4 * 32 + 5) * 32 = 4256.
                const auto from_ = static_cast<std::size_t>((topOf(k + from) + part.y + y) * source.width +
                                                            leftOf(k + from) + part.x);
                const auto to = static_cast<std::size_t>((k * part.height + y) * column.width);
                std::copy_n(source.indices.begin() + static_cast<long>(from_), part.width, column.indices.begin() + static_cast<long>(to));
                std::copy_n(source.transparent.begin() + static_cast<long>(from_), part.width,
                            column.transparent.begin() + static_cast<long>(to));
            }
        return column;
    };
    // Cells one under the other, all kept, are the sheet itself: no copy of it.
    if (cells.columns == 1 && first == 0 && last == cells.count - 1)
        out.column = std::move(sheet);
    else
        out.column = cut(out.kept, first, sheet, [&](int k) { return cells.top(k); }, [&](int k) { return cells.left(k); });
    if (!choice.trim) return std::nullopt;
    const auto visible = visiblePart(out);
    if (!visible) return std::string("--trim : toutes les images sont transparentes, il ne resterait rien");
    const long height = out.kept.height;
    // The column already starts at the first frame kept, hence 0 for `from`, and its frames are
    // still `height` apart: with 32 rows a frame and a visible part from row 10, frame 2 is read
    // from row 74. The new column is built apart before it replaces the one it reads.
    out.column = cut(*visible, 0, out.column, [&](int k) { return k * height; }, [](int) { return 0L; });
    out.kept = *visible;
    return std::nullopt;
}

}  // namespace sheets
