/*
 * Draws a sprite, alone or over a background, on screen 12 and writes the result as an indexed
 * PNG. render() refuses an output that is also an input, draws, sets the palette, then scales the
 * screen and writes the file; trouble raised as Stop or by the services becomes one line on
 * `errors` and a status of 1. The bitmap and sprite loads share one Programme, so a result needed
 * after the next load has to be copied.
 */
#include "control/commands/render.h"

#include <string>
#include <vector>

#include "control/commands/file_names.h"
#include "control/commands/reading.h"
#include "images/affiche_bmp.h"
#include "runtime/dumps.h"
#include "runtime/failure.h"
#include "runtime/safe_write.h"

namespace commands {
namespace {

// Where a command stops: the one line it prints.
struct Stop {
    std::string message;
};

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Returned as a copy, because draw() loads the mask into the same `p.sprite` after the picture.
rt::IntArray sprite(Programme& p, const std::filesystem::path& file)
{
    const SpriteFile found = loadSprite(p, file);
    if (found.refusal) throw Stop{file.string() + " : " + *found.refusal};
    return p.sprite;
}

void usePalette(Headless& h, const std::optional<std::filesystem::path>& chosen)
{
    const std::string reference = ".\\SPRITES\\PAL.BMP";
    const auto length = h.machine.fileLength(reference);
    std::optional<std::filesystem::path> file = chosen;
    // A chosen file wins; the default one counts only when it exists and is not empty, and the
    // standard colours are the last resort.
    if (!file && length && *length > 0) file = h.machine.paths().toHost(reference);
    if (!file) {
        const rt::Palette standard = rt::standardPalette();
        for (int i = 0; i < 16; ++i) h.machine.screen().setRegister(i, standard[i]);
        return;
    }
    // The hint about --palette is added for the default file alone, which the user did not name.
    if (const auto refusal = loadPalette(h.programme, *file))
        throw Stop{file->string() + " : " + *refusal + (chosen ? "" : " (donnez une autre palette avec --palette)")};
}

// The rectangle (0,0)-(width-1,height-1) of the screen, each pixel scale x scale.
std::vector<std::uint8_t> scaled(const rt::Screen& screen, int width, int height, int scale)
{
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(width) * height * scale * scale);
    // With scale 2, output pixels (0,0), (1,0), (0,1) and (1,1) all read screen pixel (0,0).
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x) indices.push_back(screen.at(x / scale, y / scale));
    return indices;
}

void draw(Headless& h, const RenderOptions& options, int& width, int& height)
{
    Programme& p = h.programme;
    rt::Machine& m = h.machine;
    m.screen12();
    const rt::IntArray picture = sprite(p, options.input);
    if (!options.over) {
        width = picture.wordOr0(0), height = picture.wordOr0(1);
        m.put(0, 0, picture, rt::PutMode::Pset);
        return;
    }
    const rt::IntArray mask = sprite(p, *options.mask);
    const int spriteWidth = picture.wordOr0(0), spriteHeight = picture.wordOr0(1);
    if (mask.wordOr0(0) != spriteWidth || mask.wordOr0(1) != spriteHeight)
        throw Stop{"le masque " + options.mask->string() + " (" + size(mask.wordOr0(0), mask.wordOr0(1)) +
                   ") n'a pas la taille du sprite " + options.input.string() + " (" + size(spriteWidth, spriteHeight) +
                   ")"};
    if (const auto& background = loadBitmap(p, *options.over, true); background.refusal)
        throw Stop{options.over->string() + " : " + *background.refusal};
    // loadBitmap() has left the background's size here, and the PNG takes that size, not the
    // sprite's.
    width = p.largeur, height = p.hauteur;
    // PUT fails on a picture that leaves the screen; here the background is the screen.
    if (options.x < 0 || options.y < 0 || options.x + spriteWidth > width || options.y + spriteHeight > height)
        throw Stop{"le sprite de " + size(spriteWidth, spriteHeight) + " en (" + std::to_string(options.x) + "," +
                   std::to_string(options.y) + ") dépasse le fond de " + size(width, height)};
    // What a program shows: the background, the mask with AND, the sprite with OR.
    DessineDroit(p);
    // AND comes first: a mask pixel of 0 clears the background for OR to fill, 7 AND 0 then OR 12
    // giving 12, while a mask of 15 with a sprite of 0 keeps the 7.
    m.put(options.x, options.y, mask, rt::PutMode::And);
    m.put(options.x, options.y, picture, rt::PutMode::Or);
}

}  // namespace

int render(const RenderOptions& options, const std::filesystem::path& base, std::ostream& errors)
{
    try {
        for (const auto& read : {std::optional(options.input), options.palette, options.over, options.mask})
            if (read && sameFileKey(*read) == sameFileKey(options.output))
                throw Stop{options.output.string() + " est un des fichiers lus : l'image irait dessus"};
        Headless h(base);
        int width = 0, height = 0;
        draw(h, options, width, height);
        // Must follow draw(): the background goes through the same LitBmp as a palette file, and
        // the palette has to be the last one read for the PNG to take its colours.
        usePalette(h, options.palette);
        const rt::Screen& screen = h.machine.screen();
        const auto png = rt::indexedPng(width * options.scale, height * options.scale,
                                        scaled(screen, width, height, options.scale), screen.palette());
        rt::writeWholeFile(options.output, png);
        return 0;
    } catch (const Stop& stop) {
        errors << "sprite12 render : " << stop.message << '\n';
    } catch (const rt::ServiceFailure& failure) {
        errors << "sprite12 render : " << failure.what() << '\n';
    } catch (const rt::WriteFailure& failure) {
        errors << "sprite12 render : écriture de " << options.output.string() << " impossible : " << failure.what()
               << '\n';
    }
    // Reached only from a catch, after its one line has been printed.
    return 1;
}

}  // namespace commands
