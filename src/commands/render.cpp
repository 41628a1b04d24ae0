/*
 * Draws sprites on the screen of a headless machine, then copies the part drawn, enlarged, into a
 * PNG or an animated GIF. render() first makes sure that the output is not one of the files to be
 * read, then takes one of two paths: draw() for a single frame, or animation() for all of them.
 * Both go through scaled() to turn the screen into colour indices. Refusals on the way are thrown
 * as Stop, before the output is written.
 */
#include "commands/render.h"

#include <string>
#include <vector>

#include "colours/mapping.h"
#include "commands/one_file_command.h"
#include "formats/gif/writer.h"
#include "formats/png/writer.h"
#include "hosts/dumps.h"
#include "offscreen/input_file.h"
#include "offscreen/played_frames.h"
#include "sheets/sheet_layout.h"
#include "sheets/sprite_files.h"
#include "system/failure.h"
#include "system/file_keys.h"
#include "system/safe_write.h"

namespace commands {
namespace {

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Frame `frame` of the sprite or mask `file`.
rt::IntArray sprite(Programme& p, const std::filesystem::path& file, int frame)
{
    const sheets::SpriteFile found = offscreen::loadSprite(p, file);
    if (found.refusal) throw Stop{file.string() + " : " + *found.refusal};
    const sheets::SheetLayout layout = sheets::sheetLayout(found.words);
    // Frames count from 0: a sheet of 4 takes 0 to 3 and refuses 4.
    if (frame >= layout.frames)
        throw Stop{file.string() + " : pas d'image " + std::to_string(frame) + ", il en a " +
                   std::to_string(layout.frames) + " (de 0 à " + std::to_string(layout.frames - 1) + ")"};
    return sheets::frameOf(found.words, layout, frame);
}

// Returns the palette it was given, so that a caller can load it and use it in one expression.
colours::ReferencePalette& loaded(colours::ReferencePalette& palette)
{
    if (const auto refusal = palette.load()) throw Stop{*refusal};
    return palette;
}

// The rectangle (0,0)-(width-1,height-1) of the screen, each pixel scale x scale.
std::vector<std::uint8_t> scaled(const rt::Screen& screen, int width, int height, int scale)
{
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(width) * height * scale * scale);
    // Walks the enlarged picture and divides back: at scale 3, column 7 comes from screen column
    // 2. The indices run row by row from the top.
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x) indices.push_back(screen.at(x / scale, y / scale));
    return indices;
}

colours::Picture16 backgroundOf(const RenderOptions& options, colours::ReferencePalette& palette)
{
    colours::Picture16 background;
    if (auto refusal = offscreen::loadBackground(*options.over, palette, options.colours, background))
        throw Stop{*refusal};
    return background;
}

// PUT fails on a picture that leaves the screen; here the background is the screen.
void checkPlace(const RenderOptions& options, int spriteWidth, int spriteHeight, int width, int height)
{
    // A sprite may touch the edge: on a background 320 wide, one of 32 fits up to x = 288, where
    // 288 + 32 = 320.
    if (options.x < 0 || options.y < 0 || static_cast<long>(options.x) + spriteWidth > width ||
        static_cast<long>(options.y) + spriteHeight > height)
        throw Stop{"le sprite de " + size(spriteWidth, spriteHeight) + " en (" + std::to_string(options.x) + "," +
                   std::to_string(options.y) + ") dépasse le fond de " + size(width, height)};
}

// The most pixels of all the frames of a GIF together, scaled: 64 MiB of them.
constexpr long kMostAnimatedPixels = 1L << 26;

// The frames as a game shows them, one after the other, as a GIF.
std::string animation(offscreen::Headless& h, const RenderOptions& options, colours::ReferencePalette& palette)
{
    // All frames are loaded before any is drawn, as the place and the total size are checked on
    // them first.
    offscreen::PlayedFrames frames;
    if (auto refusal = offscreen::loadPlayedFrames(h, options.input, palette, options.colours, options.delayMs, frames))
        throw Stop{*refusal};
    std::optional<colours::Picture16> background;
    // The GIF has the size of the background when there is one, else that of the frames.
    int width = frames.width, height = frames.height;
    if (options.over) {
        background = backgroundOf(options, palette);
        width = static_cast<int>(background->width), height = static_cast<int>(background->height);
    }
    checkPlace(options, frames.width, frames.height, width, height);
    // The scale counts twice, across and down: 320x200 at scale 2 is 256000 pixels a frame, so 262
    // frames pass the limit and 263 do not.
    const long scaledFrame = static_cast<long>(width) * height * options.scale * options.scale;
    if (scaledFrame * static_cast<long>(frames.sprites.size()) > kMostAnimatedPixels)
        throw Stop{std::to_string(frames.sprites.size()) + " images de " + size(width * options.scale, height * options.scale) +
                   " : plus de " + std::to_string(kMostAnimatedPixels) + " pixels en tout (réduisez --scale)"};
    rt::Machine& m = h.machine;
    m.screen12();
    std::vector<std::vector<std::uint8_t>> shown;
    for (std::size_t k = 0; k < frames.sprites.size(); ++k) {
        offscreen::drawFrame(m, frames, static_cast<int>(k), background ? &*background : nullptr, width, height, options.x, options.y);
        // All frames are drawn on the same screen, so each is copied out before the next is drawn
        // over it.
        shown.push_back(scaled(m.screen(), width, height, options.scale));
    }
    return formats::animatedGif(width * options.scale, height * options.scale, shown, frames.durationsMs,
                                rt::shownColours(frames.registers));
}

// Draws one frame at its true size and gives back in `width` and `height` the part of the screen
// that render() must copy. The colours are not set here.
void draw(offscreen::Headless& h, const RenderOptions& options, colours::ReferencePalette& palette, int& width, int& height)
{
    Programme& p = h.programme;
    rt::Machine& m = h.machine;
    m.screen12();
    const rt::IntArray picture = sprite(p, options.input, options.frame);
    if (!options.over) {
        // The first two words of the array are the picture's width and height.
        width = picture.wordOr0(0), height = picture.wordOr0(1);
        m.put(0, 0, picture, rt::PutMode::Pset);
        return;
    }
    // `over` without --animate needs `mask` to be set, since it is read here without a test.
    const rt::IntArray mask = sprite(p, *options.mask, options.frame);
    const int spriteWidth = picture.wordOr0(0), spriteHeight = picture.wordOr0(1);
    // With another size, the mask would clear a different area from the one the sprite fills.
    if (mask.wordOr0(0) != spriteWidth || mask.wordOr0(1) != spriteHeight)
        throw Stop{"le masque " + options.mask->string() + " (" + size(mask.wordOr0(0), mask.wordOr0(1)) +
                   ") n'a pas la taille du sprite " + options.input.string() + " (" + size(spriteWidth, spriteHeight) +
                   ")"};
    const colours::Picture16 background = backgroundOf(options, palette);
    width = static_cast<int>(background.width), height = static_cast<int>(background.height);
    checkPlace(options, spriteWidth, spriteHeight, width, height);
    // What a program shows: the background, the mask with AND, the sprite with OR.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) m.pset(x, y, background.at(x, y));
    // The order matters. Over background 9, mask 0 and sprite 4 give 9 AND 0 = 0, then 0 OR 4 = 4;
    // where the mask is 15 and the sprite 0, the 9 stays. With OR first, the AND would wipe the
    // sprite out again.
    m.put(options.x, options.y, mask, rt::PutMode::And);
    m.put(options.x, options.y, picture, rt::PutMode::Or);
}

}  // namespace

int render(const RenderOptions& options, const std::filesystem::path& base, std::ostream& errors)
{
    return oneFileCommand("render", options.output, errors, [&] {
        rt::FileKeys keys;
        std::string reason;
        const auto output = keys.written(options.output, reason);
        if (!output) throw Stop{"écriture de " + options.output.string() + " impossible : " + reason};
        colours::ReferencePalette palette = offscreen::referencePalette(options.colours.palette, base);
        // --animate plays the sprite file with the mask and the picture beside it.
        std::vector<std::filesystem::path> reads =
            options.animate ? offscreen::filesPlayed(options.input) : std::vector{options.input};
        // The palette, the background and the mask count as read too, so that none of them can be
        // overwritten by the result.
        reads.push_back(palette.source());
        for (const auto& read : {options.over, options.mask})
            if (read) reads.push_back(*read);
        if (keys.readsAny(reads, *output))
            throw Stop{options.output.string() + " est un des fichiers lus : l'image irait dessus"};
        offscreen::Headless h(base);
        if (options.animate) {
            rt::writeWholeFile(options.output, animation(h, options, palette));
            return 0;
        }
        int width = 0, height = 0;
        draw(h, options, palette, width, height);
        // The pixels hold register numbers, so the colours can be set after the drawing. Without a
        // background, draw() does not touch the palette, and a refusal of it shows up only here,
        // still before the file is written.
        for (int i = 0; i < 16; ++i) h.machine.screen().setRegister(i, loaded(palette).registers()[i]);
        const rt::Screen& screen = h.machine.screen();
        const auto png = formats::indexedPng(width * options.scale, height * options.scale,
                                             scaled(screen, width, height, options.scale), rt::shownColours(screen.palette()));
        rt::writeWholeFile(options.output, png);
        return 0;
    });
}

}  // namespace commands
