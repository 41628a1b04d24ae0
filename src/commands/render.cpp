#include "commands/render.h"

#include <string>
#include <vector>

#include "commands/file_keys.h"
#include "commands/reading.h"
#include "commands/colours.h"
#include "commands/frames.h"
#include "commands/one_file_command.h"
#include "commands/sheet_file.h"
#include "runtime/dumps.h"
#include "runtime/failure.h"
#include "runtime/safe_write.h"

namespace commands {
namespace {

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Frame `frame` of the sprite or mask `file`.
rt::IntArray sprite(Programme& p, const std::filesystem::path& file, int frame)
{
    const SpriteFile found = loadSprite(p, file);
    if (found.refusal) throw Stop{file.string() + " : " + *found.refusal};
    const SheetLayout layout = sheetLayout(p.sprite);
    if (frame >= layout.frames)
        throw Stop{file.string() + " : pas d'image " + std::to_string(frame) + ", il en a " +
                   std::to_string(layout.frames) + " (de 0 à " + std::to_string(layout.frames - 1) + ")"};
    return frameOf(p.sprite, layout, frame);
}

ReferencePalette& loaded(ReferencePalette& palette)
{
    if (const auto refusal = palette.load()) throw Stop{*refusal};
    return palette;
}

// The rectangle (0,0)-(width-1,height-1) of the screen, each pixel scale x scale.
std::vector<std::uint8_t> scaled(const rt::Screen& screen, int width, int height, int scale)
{
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(width) * height * scale * scale);
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x) indices.push_back(screen.at(x / scale, y / scale));
    return indices;
}

void draw(Headless& h, const RenderOptions& options, ReferencePalette& palette, int& width, int& height)
{
    Programme& p = h.programme;
    rt::Machine& m = h.machine;
    m.screen12();
    const rt::IntArray picture = sprite(p, options.input, options.frame);
    if (!options.over) {
        width = picture.wordOr0(0), height = picture.wordOr0(1);
        m.put(0, 0, picture, rt::PutMode::Pset);
        return;
    }
    const rt::IntArray mask = sprite(p, *options.mask, options.frame);
    const int spriteWidth = picture.wordOr0(0), spriteHeight = picture.wordOr0(1);
    if (mask.wordOr0(0) != spriteWidth || mask.wordOr0(1) != spriteHeight)
        throw Stop{"le masque " + options.mask->string() + " (" + size(mask.wordOr0(0), mask.wordOr0(1)) +
                   ") n'a pas la taille du sprite " + options.input.string() + " (" + size(spriteWidth, spriteHeight) +
                   ")"};
    // The background is the screen: a larger one is refused from its header.
    const formats::PictureRead read = loadPicture(*options.over, screenLimits());
    Picture16 background;
    std::optional<std::string> refusal = read.refusal;
    if (!refusal) refusal = toSixteenColours(read.picture, loaded(palette), options.colours, background);
    if (refusal) throw Stop{options.over->string() + " : " + *refusal};
    width = static_cast<int>(background.width), height = static_cast<int>(background.height);
    // PUT fails on a picture that leaves the screen; here the background is the screen.
    if (options.x < 0 || options.y < 0 || static_cast<long>(options.x) + spriteWidth > width ||
        static_cast<long>(options.y) + spriteHeight > height)
        throw Stop{"le sprite de " + size(spriteWidth, spriteHeight) + " en (" + std::to_string(options.x) + "," +
                   std::to_string(options.y) + ") dépasse le fond de " + size(width, height)};
    // What a program shows: the background, the mask with AND, the sprite with OR.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) m.pset(x, y, background.at(x, y));
    m.put(options.x, options.y, mask, rt::PutMode::And);
    m.put(options.x, options.y, picture, rt::PutMode::Or);
}

}  // namespace

int render(const RenderOptions& options, const std::filesystem::path& base, std::ostream& errors)
{
    return oneFileCommand("render", options.output, errors, [&] {
        FileKeys keys;
        std::string reason;
        const auto output = keys.written(options.output, reason);
        if (!output) throw Stop{"écriture de " + options.output.string() + " impossible : " + reason};
        // A file that cannot be resolved is not read: its reading refuses it.
        for (const auto& read : {std::optional(options.input), options.colours.palette, options.over, options.mask})
            if (read && keys.read(*read, reason) == output)
                throw Stop{options.output.string() + " est un des fichiers lus : l'image irait dessus"};
        Headless h(base);
        ReferencePalette palette(options.colours.palette, base);
        int width = 0, height = 0;
        draw(h, options, palette, width, height);
        for (int i = 0; i < 16; ++i) h.machine.screen().setRegister(i, loaded(palette).registers()[i]);
        const rt::Screen& screen = h.machine.screen();
        const auto png = rt::indexedPng(width * options.scale, height * options.scale,
                                        scaled(screen, width, height, options.scale), screen.palette());
        rt::writeWholeFile(options.output, png);
        return 0;
    });
}

}  // namespace commands
