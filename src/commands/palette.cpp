/*
 * Counts the opaque colours of several pictures, has 16 registers chosen to suit them together and
 * writes those as a small 4-bit bitmap. opaquePixels() reads each picture once into a map of exact
 * colours; the merged maps feed the choice, and the separate ones serve again afterwards to
 * measure each picture's own error. fixedRegisters() runs before the choice, which must know the
 * registers already taken. A picture that cannot be read stops the command before the bitmap is
 * written.
 */
#include "commands/palette.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

#include "colours/hex.h"
#include "colours/lab.h"
#include "colours/palette_builder.h"
#include "colours/reference_palette.h"
#include "colours/registers.h"
#include "commands/one_file_command.h"
#include "formats/bmp/writer.h"
#include "formats/picture_file.h"
#include "offscreen/input_file.h"
#include "reports/report.h"
#include "system/failure.h"
#include "system/file_keys.h"
#include "system/safe_write.h"

namespace commands {
namespace {

// 1.234 as "1,23".
std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    shown[shown.find('.')] = ',';
    return shown;
}

// A picture, read once: the 8-bit colours of its opaque pixels and how many
// pixels have each, which is all the choice and the error need.
struct Opaque {
    std::filesystem::path file;
    std::unordered_map<std::uint32_t, long> exact;  // by red << 16 | green << 8 | blue
    long pixels = 0;
};

// Undoes the packing of Opaque::exact: 0x123456 gives red 0x12, green 0x34, blue 0x56, the casts
// dropping the higher bits. Alpha is 255 because only opaque pixels were counted.
formats::Rgba colourOfKey(std::uint32_t key)
{
    return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key), 255};
}

Opaque opaquePixels(const std::filesystem::path& file, const std::optional<rt::Rgb6>& key)
{
    // The first frame of a picture with frames.
    const formats::AnimationRead read = offscreen::loadPicture(file).frames;
    // Thrown for this picture alone: palette() catches it, prints the line and goes on to the next
    // picture.
    if (read.refusal) throw Stop{file.string() + " : " + *read.refusal};
    const formats::Picture& picture = read.animation.frames.front();
    Opaque opaque{file, {}, 0};
    for (long y = 0; y < picture.height; ++y)
        for (long x = 0; x < picture.width; ++x) {
            const formats::Rgba colour = picture.at(x, y);
            // What convert will let through takes no register.
            const bool zeroClear = picture.colourZeroClear && picture.indices[static_cast<std::size_t>(y * picture.width + x)] == 0;
            // An alpha of 128 still counts as opaque, 127 does not. A skipped pixel enters neither
            // the map nor `pixels`, so the counts in the map add up to `pixels`.
            if ((picture.alpha && colour.alpha < 128) || (key && colours::onLevel(colour, *key)) || zeroClear) continue;
            ++opaque.exact[static_cast<std::uint32_t>(colour.red) << 16 | colour.green << 8 | colour.blue];
            ++opaque.pixels;
        }
    return opaque;
}

// Why a register is what it is, for --verbose.
enum class Origin { chosen, kept, reference };

// The registers the options fix before any is chosen, and which are left free.
rt::Palette fixedRegisters(const PaletteOptions& options, const std::filesystem::path& base, std::array<Origin, 16>& origin,
                           std::ostream& errors)
{
    colours::ReferencePalette reference = offscreen::referencePalette(std::nullopt, base);
    // A refusal is only a warning here, since these registers are a fallback; the palette of
    // --keep-from was asked for by name, so its refusal below stops the command.
    if (const auto refusal = reference.load())
        errors << "sprite12 palette : " << *refusal << " : les registres qui ne sont pas choisis gardent les 16 couleurs standard\n";
    rt::Palette registers = reference.registers();
    // With --colours 6, registers 0 to 5 start as chosen and 6 to 15 as the reference's. The loops
    // below may turn either kind into kept.
    for (int i = 0; i < 16; ++i) origin[static_cast<std::size_t>(i)] = i < options.colours ? Origin::chosen : Origin::reference;
    if (options.keepFrom) {
        colours::ReferencePalette from = offscreen::referencePalette(options.keepFrom, base);
        if (const auto refusal = from.load()) throw Stop{*refusal};
        // A copy, because an empty list stands for all 16 registers and is filled in here.
        std::vector<int> kept = options.keepFromRegisters;
        if (kept.empty())
            for (int i = 0; i < 16; ++i) kept.push_back(i);
        for (const int i : kept) {
            registers[static_cast<std::size_t>(i)] = from.registers()[static_cast<std::size_t>(i)];
            origin[static_cast<std::size_t>(i)] = Origin::kept;
        }
    }
    // Comes after --keep-from so that a colour given by --keep wins on the same register; of two
    // --keep for one register the last wins. The indices are used as they come and must be 0 to
    // 15.
    for (const auto& [i, colour] : options.keep) {
        registers[static_cast<std::size_t>(i)] = colour;
        origin[static_cast<std::size_t>(i)] = Origin::kept;
    }
    return registers;
}

// 16 swatches of 8x8, four a row, in the registers' order.
std::string paletteFile(const rt::Palette& registers)
{
    std::vector<std::uint8_t> indices;
    // The pixel at x = 17, y = 9 lies in the third swatch of the second row: 9 / 8 * 4 + 17 / 8 =
    // 6, register 6.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) indices.push_back(static_cast<std::uint8_t>(y / 8 * 4 + x / 8));
    std::array<formats::BmpColour, 16> table;
    for (std::size_t i = 0; i < 16; ++i)
        table[i] = {rt::to8bit(registers[i].r), rt::to8bit(registers[i].g), rt::to8bit(registers[i].b)};
    return formats::bmp4File(32, 32, indices, table);
}

const char* originName(Origin origin)
{
    switch (origin) {
    case Origin::kept: return "gardé";
    case Origin::reference: return "de la palette de référence";
    case Origin::chosen: break;
    }
    return "choisi";
}

}  // namespace

int palette(const PaletteOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    return oneFileCommand("palette", options.output, errors, [&] {
        rt::FileKeys keys;
        std::string reason;
        // Settled before any picture is read, so that an output that would fall on one of them is
        // refused at once.
        const auto output = keys.written(options.output, reason);
        if (!output) throw Stop{"écriture de " + options.output.string() + " impossible : " + reason};
        // The reference palette is not among them: writing it anew is what
        // palette is for (-o SPRITES/PAL.BMP); it lends only the registers
        // that are not chosen.
        if (keys.readsAny(options.pictures, *output))
            throw Stop{options.output.string() + " est une des images lues : la palette irait dessus"};
        std::vector<Opaque> pictures;
        bool failed = false;
        // A failure does not end the loop: each unreadable picture gets its own line in one run,
        // and the command stops only after the last.
        for (const auto& file : options.pictures) {
            try {
                pictures.push_back(opaquePixels(file, options.transparentColour));
            } catch (const Stop& stop) {
                errors << "sprite12 palette : " << stop.message << '\n';
                failed = true;
            } catch (const rt::ServiceFailure& failure) {
                errors << "sprite12 palette : " << failure.what() << '\n';
                failed = true;
            }
        }
        if (failed) throw Stop{"aucune palette écrite : une image au moins n'a pu être lue"};

        std::array<Origin, 16> origin{};
        const rt::Palette fixed = fixedRegisters(options, base, origin, errors);
        std::array<bool, 16> free{};
        // Kept registers are not free even below --colours: with --colours 8 and --keep for
        // register 2, seven are left to choose.
        for (std::size_t i = 0; i < 16; ++i) free[i] = origin[i] == Origin::chosen;
        // The nearest levels, unless they are too many for the registers where
        // the colours read as v ÷ 4 fit them: those are then exactly on levels.
        // The colours in the order of their values, whatever the order of the maps.
        const std::size_t freeCount = static_cast<std::size_t>(std::count(free.begin(), free.end(), true));
        // A colour with 10 pixels in one picture and 5 in another weighs 15, so large pictures
        // pull the choice more than small ones.
        std::map<std::uint32_t, long> all;
        for (const auto& picture : pictures)
            for (const auto& [key, count] : picture.exact) all[key] += count;
        colours::Histogram nearest, table;
        for (const auto& [key, count] : all) {
            nearest.add(colourOfKey(key), static_cast<std::uint64_t>(count));
            table.add(colours::tableBits(colourOfKey(key)), static_cast<std::uint64_t>(count));
        }
        // With 16 free registers, 20 entries by nearest level and 14 by table bits, the table
        // reading is taken. With 20 and 17 neither fits, and the nearest levels stay.
        const bool byTable = nearest.entries().size() > freeCount && table.entries().size() <= freeCount;
        const rt::Palette chosen = colours::choosePalette(byTable ? table : nearest, fixed, free);
        rt::writeWholeFile(options.output, paletteFile(chosen));

        // The errors are measured against all 16 registers, kept and reference ones included, as a
        // pixel may fall nearest to any of them.
        colours::Registers registers(chosen);
        std::array<long, 16> used{};
        for (const auto& picture : pictures) {
            double sum = 0;
            for (const auto& [key, count] : picture.exact) {
                const formats::Rgba colour = colourOfKey(key);
                // The register is found from the colour's level, but the difference below is taken
                // from the exact 8-bit colour, so the rounding to a level counts in the error too.
                const int index = registers.nearest(registers.levelOf(colour));
                // Weighted by pixels: 3 pixels at a difference of 2 and 1 pixel at 6 make a sum of
                // 12, a mean of 3.
                sum += static_cast<double>(count) * colours::difference(colours::labOf(colour), registers.lab(index));
                used[static_cast<std::size_t>(index)] += static_cast<long>(count);
            }
            const long pixels = picture.pixels;
            // A picture without an opaque pixel has nothing to divide by and shows a mean of 0.
            out << picture.file.string() << " : écart moyen " << decimal(pixels ? sum / static_cast<double>(pixels) : 0)
                << " (ΔE 2000) sur " << reports::plural(pixels, "pixel") << (pixels > 1 ? " opaques" : " opaque") << '\n';
        }
        // Printed after the loop because `used` adds up the pixels of all the pictures.
        if (options.verbose)
            for (std::size_t i = 0; i < 16; ++i)
                out << "registre " << (i < 10 ? " " : "") << i << " : " << colours::hexColour(chosen[i]) << " (" << int(chosen[i].r)
                    << ", " << int(chosen[i].g) << ", " << int(chosen[i].b) << "), " << originName(origin[i]) << ", "
                    << reports::plural(used[i], "pixel") << '\n';
        return 0;
    });
}

}  // namespace commands
