#include "colours/mapping.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "colours/hex.h"
#include "colours/lab.h"

namespace colours {
namespace {

constexpr int kRegisters = 16;

// The one index of a picture without alpha or a transparent colour whose
// pixels let the background through: the options' (for a picture that keeps
// its indices), else a 4-bit bitmap's 0; -1 for none.
int clearIndexOf(const formats::Picture& picture, const ColourOptions& options, bool kept)
{
    if (picture.alpha || options.transparentColour) return -1;
    if (options.transparent) return kept ? *options.transparent : -1;
    return picture.colourZeroClear ? 0 : -1;
}

// Per index value: whether its pixels let the background through. With alpha
// the table says; a transparent colour, every entry of that colour;
// otherwise the one index of clearIndexOf, if any.
std::array<std::uint8_t, 256> clearIndices(const formats::Picture& picture, const ColourOptions& options, bool kept)
{
    std::array<std::uint8_t, 256> clear{};
    const auto& key = options.transparentColour;
    if (const int index = clearIndexOf(picture, options, kept); index >= 0) clear[static_cast<std::size_t>(index)] = 1;
    for (std::size_t i = 0; i < picture.table.size() && i < clear.size(); ++i)
        if ((picture.alpha && picture.table[i].alpha < 128) || (key && onLevel(picture.table[i], *key))) clear[i] = 1;
    return clear;
}

// What lets the background through besides the file's alpha, as the messages say it.
std::string clearRuleOf(const formats::Picture& picture, const ColourOptions& options)
{
    if (options.transparentColour)
        return std::string(picture.alpha ? "l'alpha et " : "") + "--transparent-colour " + hexColour(*options.transparentColour);
    if (picture.alpha) return "";
    if (options.transparent) return "--transparent " + std::to_string(*options.transparent);
    return picture.colourZeroClear ? "la couleur 0 d'un BMP de 4 bits" : "";
}

// Whether every pixel that shows keeps to the first 16 entries of the table.
bool keepsToSixteen(const formats::Picture& picture, const std::array<std::uint8_t, 256>& clear)
{
    if (!picture.indexed) return false;
    if (!picture.alpha) {
        // Every index is below 16 when none has a bit above the fourth: an OR
        // over all of them, which the compiler can do 16 or 32 at a time.
        std::uint8_t bits = 0;
        for (const std::uint8_t index : picture.indices) bits |= index;
        return bits < kRegisters;
    }
    std::array<bool, 256> used{};
    for (const std::uint8_t index : picture.indices) used[index] = true;
    for (int index = kRegisters; index < 256; ++index)
        if (used[index] && !clear[index]) return false;
    return true;
}

// The used indices, past those that let the background through, whose
// colour in the table is not the reference's.
std::vector<int> differingIndices(const formats::Picture& picture, const std::array<std::uint8_t, 256>& clear,
                                  const rt::Palette& reference)
{
    std::vector<int> differing;
    // Whether a pixel takes the index is asked last, of the few registers
    // that differ: a search through memory each, where a table of the
    // indices used would cost a store a pixel.
    for (std::size_t i = 0; i < kRegisters && i < picture.table.size(); ++i)
        if (!clear[i] && tableBits(picture.table[i]) != reference[i] &&
            std::memchr(picture.indices.data(), static_cast<int>(i), picture.indices.size()) != nullptr)
            differing.push_back(static_cast<int>(i));
    return differing;
}

// "1, 2 et 4"
std::string listed(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? "" : i + 1 == numbers.size() ? " et " : ", ") + std::to_string(numbers[i]);
    return text;
}

// The colours of the opaque pixels that `registers` lacks: a conversion's
// refusal, naming the first of them and its pixel, or for a description a
// remark that counts them too; nothing when it has them all.
std::optional<std::string> lackingColours(const formats::Picture& picture, const Pixels& six, Registers& registers,
                                          bool describing)
{
    const auto pixels = six.colours.size();
    std::size_t first = pixels;
    for (std::size_t at = 0; at < pixels && first == pixels; ++at)
        if (!six.clear[at] && registers.exact(six.colours[at]) < 0) first = at;
    if (first == pixels) return std::nullopt;
    const long x = static_cast<long>(first) % picture.width, y = static_cast<long>(first) / picture.width;
    const std::string colour = hexColour(picture.at(x, y)), place = "en (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    if (!describing)
        return "couleur " + colour + " absente de la palette, " + place +
               " : essayez --dither, ou sprite12 palette pour choisir les registres";
    // Six bits a component: 2^18 colours, one flag each.
    std::vector<bool> seen(1 << 18);
    long count = 0;
    for (std::size_t at = first; at < pixels; ++at) {
        const rt::Rgb6 c = six.colours[at];
        const auto key = static_cast<std::size_t>(c.r << 12 | c.g << 6 | c.b);
        if (six.clear[at] || seen[key] || registers.exact(c) >= 0) continue;
        seen[key] = true;
        ++count;
    }
    return (count > 1 ? std::to_string(count) + " couleurs absentes de la palette, la première " + colour + " "
                      : "couleur " + colour + " absente de la palette, ") +
           place + " : convert refusera l'image sans --nearest ni --dither (ou choisissez les registres avec sprite12 palette)";
}

}  // namespace

std::string differingTable(const Picture16& picture, const ReferencePalette& reference)
{
    return "sa table diffère de " + reference.described() + (picture.differing.size() > 1 ? " aux registres " : " au registre ") +
           listed(picture.differing);
}

std::optional<std::string> toSixteenColours(const formats::Picture& picture, ReferencePalette& palette,
                                            const ColourOptions& options, Picture16& out, FrameSize frames)
{
    const std::array<std::uint8_t, 256> clear = clearIndices(picture, options, true);
    // A palette named takes every picture by its colours; without one, a
    // picture that keeps to 16 indices keeps them, as the program does.
    const bool keep = !options.palette && !options.byColour && keepsToSixteen(picture, clear);
    // A picture that keeps its indices takes from the palette only the
    // registers past its table, and does without it when it cannot be read.
    const auto refusal = palette.load();
    if (refusal && !keep) return refusal;
    const rt::Palette& reference = palette.registers();
    out = Picture16{picture.width, picture.height, {}, {}, reference, !keep, 0, {}, clearRuleOf(picture, options), {}};
    const auto pixels = static_cast<std::size_t>(picture.width * picture.height);
    out.indices.resize(pixels);
    out.transparent.resize(pixels);
    if (keep) {
        for (std::size_t i = 0; i < picture.table.size() && i < kRegisters; ++i) out.registers[i] = tableBits(picture.table[i]);
        if (!refusal) out.differing = differingIndices(picture, clear, reference);
        // Plain pointers: stores through bytes would make the compiler reload the vectors' own.
        const std::uint8_t* from = picture.indices.data();
        std::uint8_t* indices = out.indices.data();
        std::uint8_t* through = out.transparent.data();
        if (!picture.alpha && !options.transparentColour) {
            // One index at most lets the background through: a comparison, no table.
            const int clearIndex = clearIndexOf(picture, options, true);
            for (std::size_t i = 0; i < pixels; ++i) {
                const std::uint8_t index = from[i], clearHere = index == clearIndex;
                through[i] = clearHere;
                indices[i] = clearHere ? 0 : index;
            }
        } else {
            for (std::size_t i = 0; i < pixels; ++i) {
                const std::uint8_t index = from[i], clearHere = clear[index];
                through[i] = clearHere;
                indices[i] = clearHere ? 0 : index;
            }
        }
        return std::nullopt;
    }

    Pixels six{picture.width, picture.height, {}, {}, frames.width, frames.height};
    six.colours.reserve(pixels);
    six.clear.resize(pixels);
    const auto& key = options.transparentColour;
    // A 4-bit bitmap's colour 0 is its index 0, whatever colour the table gives it.
    const bool zeroClear = picture.indexed && clearIndexOf(picture, options, false) == 0;
    Registers& registers = palette.mapping();
    for (long y = 0; y < picture.height; ++y)
        for (long x = 0; x < picture.width; ++x) {
            const formats::Rgba colour = picture.at(x, y);
            const std::size_t at = six.colours.size();
            six.colours.push_back(registers.levelOf(colour));
            six.clear[at] = (picture.alpha && colour.alpha < 128) || (key && onLevel(colour, *key)) ||
                            (zeroClear && picture.indices[at] == 0);
        }
    // A palette named is the one to map onto: what it lacks takes its
    // nearest register, said as for --nearest. Only the default palette,
    // which nobody chose for the picture, refuses.
    if (!options.nearest && !options.palette)
        if (auto lacking = lackingColours(picture, six, registers, options.describing)) {
            if (!options.describing) return lacking;
            out.lacking = *lacking;
        }
    // --transparent for a picture taken by colour: the pixels that take its
    // register let the background through, and no dither reaches into them.
    if (!picture.alpha && !key && options.transparent)
        for (std::size_t at = 0; at < pixels; ++at) six.clear[at] = registers.nearest(six.colours[at]) == *options.transparent;
    Remapped mapped = remap(six, registers, options.dither);
    out.moved = mapped.missing;
    out.indices = std::move(mapped.indices);
    out.transparent = std::move(six.clear);
    return std::nullopt;
}

}  // namespace colours
