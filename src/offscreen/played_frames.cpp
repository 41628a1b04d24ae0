/*
 * Turns one file into frames ready to be PUT on a machine's screen, and draws them. A sheet and a
 * picture take separate routes, but both end in the same PlayedFrames, so drawFrame needs no idea
 * of where a frame came from. The route is picked once the file is open, and the durations are
 * settled afterwards for both. Failures travel as French strings, an empty optional meaning
 * success, and a refusal can leave the output partly filled.
 */
#include "offscreen/played_frames.h"

#include "basic/bsave.h"
#include "formats/picture_file.h"
#include "offscreen/capture.h"
#include "offscreen/input_file.h"
#include "sheets/limits.h"
#include "sheets/picture_frames.h"
#include "sheets/sheet_layout.h"
#include "sheets/sprite_files.h"

namespace offscreen {
namespace {

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Frame k of `bytes`, image arrays of `frameWords` words back to back.
rt::IntArray arrayAt(const std::string& bytes, long frameWords, int k)
{
    // The constructor takes the last index, not the count: 10 words give an array indexed from 0
    // to 9.
    rt::IntArray array(static_cast<int>(frameWords) - 1);
    // Word i of frame k sits at byte 2 * (k * frameWords + i): with frames of 10 words, word 3 of
    // frame 1 is read at byte 26.
    for (long i = 0; i < frameWords; ++i)
        array[static_cast<int>(i)] = static_cast<std::int16_t>(basic::wordAt(bytes, static_cast<std::size_t>(2 * (k * frameWords + i))));
    return array;
}

// The frames of the sprite or mask `file`, read as `found`, into `arrays`; its layout.
std::optional<std::string> sheetOf(const std::filesystem::path& file, const sheets::SpriteFile& found,
                                   std::vector<rt::IntArray>& arrays, sheets::SheetLayout& layout)
{
    if (found.refusal) return file.string() + " : " + *found.refusal;
    layout = sheets::sheetLayout(found.words);
    for (int k = 0; k < layout.frames; ++k) arrays.push_back(sheets::frameOf(found.words, layout, k));
    return std::nullopt;
}

std::optional<std::string> spriteFrames(Headless& h, const std::filesystem::path& file, const sheets::SpriteFile& sprite,
                                        colours::ReferencePalette& palette, const colours::ColourOptions& colours,
                                        PlayedFrames& out)
{
    sheets::SheetLayout layout;
    if (auto refusal = sheetOf(file, sprite, out.sprites, layout)) return refusal;
    out.width = layout.width, out.height = layout.height;
    const std::filesystem::path mask = sheets::companion(file);
    std::error_code ignored;
    // A mask file played by itself gets no companion, and a failed existence check counts as no
    // mask instead of throwing. Either way out.masks stays empty, which drawFrame takes as drawing
    // with PSET.
    if (!sheets::isMaskFile(file) && std::filesystem::exists(mask, ignored)) {
        sheets::SheetLayout masks;
        if (auto refusal = sheetOf(mask, loadSprite(h.programme, mask), out.masks, masks)) return refusal;
        // One index serves both vectors in drawFrame, so a mask sheet of 3 frames beside a sprite
        // sheet of 4 would be read past its end at frame 3.
        if (masks.width != layout.width || masks.height != layout.height || masks.frames != layout.frames)
            return "le masque " + mask.string() + " (" + size(masks.width, masks.height) + ", " +
                   std::to_string(masks.frames) + " images) ne va pas avec le sprite " + file.string() + " (" +
                   size(layout.width, layout.height) + ", " + std::to_string(layout.frames) + " images)";
    }
    if (const auto refusal = palette.load()) return refusal;
    out.registers = palette.registers();
    // The durations and tags of the picture the sheet was converted from,
    // when it is beside it, whatever its colours: the sheet has its own.
    if (const auto picture = sheets::framesBeside(file)) {
        sheets::PictureFrames frames;
        colours::ColourOptions describing = colours;
        describing.describing = true;
        // A refusal here does not fail the load: the durations stay empty and loadPlayedFrames
        // fills them in. The same happens when the picture has, say, 5 frames and the sheet 4.
        if (!sheets::framesOf(formats::loadPictureFile(*picture).frames, palette, describing, {}, frames) &&
            frames.count == layout.frames) {
            out.durationsMs = frames.durationsMs;
            out.tags = frames.tags;
        }
    }
    return std::nullopt;
}

std::optional<std::string> pictureFrames(Headless& h, const std::filesystem::path& file, formats::AnimationRead read,
                                         colours::ReferencePalette& palette, const colours::ColourOptions& colours,
                                         PlayedFrames& out)
{
    sheets::PictureFrames frames;
    if (auto refusal = sheets::framesOf(std::move(read), palette, colours, {}, frames))
        return file.string() + " : " + *refusal;
    Frames arrays;
    // captureFrames leaves the arrays of all the frames back to back, which the loop below cuts up
    // by the word count of one frame.
    if (auto refusal = captureFrames(h, frames, "image", true, arrays)) return file.string() + " : " + *refusal;
    out.width = arrays.width, out.height = arrays.height;
    const long words = rt::imageArrayWords(arrays.width, arrays.height);
    for (int k = 0; k < arrays.count; ++k) {
        out.sprites.push_back(arrayAt(arrays.sprite, words, k));
        out.masks.push_back(arrayAt(arrays.mask, words, k));
    }
    out.durationsMs = frames.durationsMs;
    out.tags = frames.tags;
    out.registers = frames.column.registers;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> loadPlayedFrames(Headless& h, const std::filesystem::path& file, colours::ReferencePalette& palette,
                                            const colours::ColourOptions& colours, std::optional<int> delayMs, PlayedFrames& out)
{
    // Both routes append to the vectors, so frames left from an earlier call would otherwise come
    // before the new ones.
    out = PlayedFrames{};
    InputFile input(h.programme, file);
    // The reading is done while the arguments are evaluated, so file 1 is closed again before
    // spriteFrames opens the mask as file 1 of the same machine.
    auto refusal = input.isPicture()
                       ? pictureFrames(h, file, input.picture(sheets::sheetLimits(std::nullopt)).frames, palette, colours, out)
                       : spriteFrames(h, file, input.sprite(), palette, colours, out);
    if (refusal) return refusal;
    // A given delay replaces the durations of the file. Without one they are kept if there is one
    // per sprite; 4 sprites and no durations get 4 times kDefaultDelayMs.
    if (delayMs || out.durationsMs.size() != out.sprites.size())
        out.durationsMs.assign(out.sprites.size(), delayMs.value_or(sheets::kDefaultDelayMs));
    return std::nullopt;
}

std::vector<std::filesystem::path> filesPlayed(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> files{file};
    // A name that does not settle the matter counts as a possible sheet, so its neighbours are
    // listed too.
    if (formats::isPictureName(file).value_or(false)) return files;
    if (!sheets::isMaskFile(file)) files.push_back(sheets::companion(file));
    if (const auto picture = sheets::framesBeside(file)) files.push_back(*picture);
    return files;
}

std::optional<std::string> loadBackground(const std::filesystem::path& file, colours::ReferencePalette& palette,
                                          const colours::ColourOptions& colours, colours::Picture16& out)
{
    // The background is the screen: a larger one is refused from its header.
    const formats::AnimationRead read = loadPicture(file, sheets::screenLimits()).frames;
    if (!read.refusal)
        if (auto refusal = palette.load()) return refusal;
    std::optional<std::string> refusal = read.refusal;
    // The first frame of a picture with frames, by its colours: the screen
    // shows the palette's registers, not those of the background's own table.
    colours::ColourOptions byColour = colours;
    byColour.byColour = true;
    if (!refusal) refusal = colours::toSixteenColours(read.animation.frames.front(), palette, byColour, out);
    if (refusal) return file.string() + " : " + *refusal;
    return std::nullopt;
}

void drawFrame(rt::Machine& m, const PlayedFrames& frames, int k, const colours::Picture16* background, int width, int height,
               int x, int y)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const bool inside = background && row < background->height && column < background->width;
            m.pset(column, row, inside ? background->at(column, row) : 0);
        }
    const auto index = static_cast<std::size_t>(k);
    if (frames.masks.empty()) {
        m.put(x, y, frames.sprites[index], rt::PutMode::Pset);
        return;
    }
    // The order matters: over background 6, an opaque pixel with mask 0 and sprite 12 gives 6 AND
    // 0 = 0, then 0 OR 12 = 12; a clear one with mask 15 and sprite 0 keeps 6. With OR first, the
    // AND would wipe the sprite.
    m.put(x, y, frames.masks[index], rt::PutMode::And);
    m.put(x, y, frames.sprites[index], rt::PutMode::Or);
}

}  // namespace offscreen
