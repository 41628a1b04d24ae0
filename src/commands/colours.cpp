#include "commands/colours.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "commands/reading.h"
#include "formats/bmp.h"
#include "formats/png.h"
#include "images/fichier1.h"
#include "runtime/cp850.h"
#include "runtime/dos_path.h"
#include "runtime/failure.h"

namespace commands {
namespace {

constexpr int kRegisters = 16;

// What the registers keep of an 8-bit component: its six high bits, as the
// palette call of the interactive program gives them.
rt::Rgb6 sixBits(const formats::Rgba& c)
{
    return {static_cast<std::uint8_t>(c.red >> 2), static_cast<std::uint8_t>(c.green >> 2),
            static_cast<std::uint8_t>(c.blue >> 2)};
}

// The colour table of a BMP or a PNG; why not, or nothing. A bitmap lends its
// table whatever its pixel rows hold.
std::optional<std::string> colourTable(const std::filesystem::path& file, std::vector<formats::Rgba>& table)
{
    rt::File1 f;
    f.open(file, rt::utf8ToCp850(file.string()));
    const formats::ByteSource source = SourceFichier1(f);
    if (formats::isPngSignature(source.read(0, std::min(source.length, 8L)))) {
        const formats::PictureRead read = formats::readPng(source, kPictureLimits);
        if (read.refusal) return read.refusal;
        if (!read.picture.indexed) return "pas de table de couleurs (" + read.picture.kind + ")";
        table = read.picture.table;
        return std::nullopt;
    }
    const formats::Bmp bmp = formats::readBmp(source, formats::bmpLimits(kPictureLimits));
    if (!bmp.coloursRead) return bmp.refusal;
    if (bmp.colours.empty()) return "pas de table de couleurs (BMP de " + std::to_string(bmp.bits) + " bits)";
    for (const auto& c : bmp.colours) table.push_back({c.red, c.green, c.blue, 255});
    return std::nullopt;
}

int squaredDistance(rt::Rgb6 a, rt::Rgb6 b)
{
    const auto d = [](int u, int v) { return (u - v) * (u - v); };
    return d(a.r, b.r) + d(a.g, b.g) + d(a.b, b.b);
}

// The lowest register of exactly `colour`, or -1.
int exactRegister(const rt::Palette& palette, rt::Rgb6 colour)
{
    for (int i = 0; i < kRegisters; ++i)
        if (palette[i] == colour) return i;
    return -1;
}

int nearestRegister(const rt::Palette& palette, rt::Rgb6 colour)
{
    int best = 0;
    for (int i = 1; i < kRegisters; ++i)
        if (squaredDistance(palette[i], colour) < squaredDistance(palette[best], colour)) best = i;
    return best;
}

// Per index value: whether its pixels let the background through. With alpha
// the table says; without, the one index chosen (0 by default) does.
std::array<std::uint8_t, 256> clearIndices(const formats::Picture& picture, const ColourOptions& options)
{
    std::array<std::uint8_t, 256> clear{};
    if (!picture.alpha) clear[static_cast<std::size_t>(options.transparent.value_or(0))] = 1;
    else
        for (std::size_t i = 0; i < picture.table.size() && i < clear.size(); ++i) clear[i] = picture.table[i].alpha < 128;
    return clear;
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

// The registers of six-bit colours, found once each: a picture has few colours
// and many pixels.
class RegisterOf {
public:
    explicit RegisterOf(const rt::Palette& palette) : palette_(palette), found_(1 << 18, kUnknown) {}
    // The lowest register of exactly `colour`, or -1.
    int operator()(rt::Rgb6 colour)
    {
        std::int8_t& found = found_[static_cast<std::size_t>(colour.r << 12 | colour.g << 6 | colour.b)];
        if (found == kUnknown) found = static_cast<std::int8_t>(exactRegister(palette_, colour));
        return found;
    }

private:
    static constexpr std::int8_t kUnknown = -2;
    const rt::Palette& palette_;
    std::vector<std::int8_t> found_;
};

}  // namespace

std::string hexColour(const formats::Rgba& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

std::optional<std::string> ReferencePalette::load()
{
    if (loaded_) return refusal_;
    loaded_ = true;
    std::optional<std::filesystem::path> file = chosen_;
    std::string shown = chosen_ ? chosen_->string() : "";
    // Found as the program finds it, without regard to case.
    const std::filesystem::path reference = rt::DosPaths(base_).toHost(".\\SPRITES\\PAL.BMP");
    // An empty file is none, as for the program; anything else there is read,
    // and refused if it is no regular file.
    std::error_code ignored;
    const auto type = std::filesystem::symlink_status(reference, ignored).type();
    const bool present = type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    const bool empty = std::filesystem::is_regular_file(reference, ignored) &&
                       std::filesystem::file_size(reference, ignored) == 0;
    if (!file && present && !empty) {
        file = reference;
        shown = reference.lexically_normal().lexically_proximate(base_.lexically_normal()).string();
    }
    if (!file) return std::nullopt;
    std::vector<formats::Rgba> table;
    try {
        if (auto refusal = colourTable(*file, table))
            refusal_ = shown + " : " + *refusal + (chosen_ ? "" : " (donnez une autre palette avec --palette)");
    } catch (const rt::ServiceFailure& failure) {
        refusal_ = failure.what();
    }
    if (refusal_) return refusal_;
    for (std::size_t i = 0; i < table.size() && i < kRegisters; ++i) registers_[i] = sixBits(table[i]);
    described_ = "la palette de " + shown;
    return std::nullopt;
}

std::optional<std::string> toSixteenColours(const formats::Picture& picture, ReferencePalette& palette,
                                            const ColourOptions& options, Picture16& out)
{
    const std::array<std::uint8_t, 256> clear = clearIndices(picture, options);
    const bool keep = keepsToSixteen(picture, clear);
    // A picture that keeps its indices takes from the palette only the
    // registers past its table, and does without it when it cannot be read.
    if (const auto refusal = palette.load(); refusal && !keep) return refusal;
    const rt::Palette& reference = palette.registers();
    out = Picture16{picture.width, picture.height, {}, {}, reference, !keep, 0};
    const auto pixels = static_cast<std::size_t>(picture.width * picture.height);
    out.indices.resize(pixels);
    out.transparent.resize(pixels);
    if (keep) {
        for (std::size_t i = 0; i < picture.table.size() && i < kRegisters; ++i) out.registers[i] = sixBits(picture.table[i]);
        // Plain pointers: stores through bytes would make the compiler reload the vectors' own.
        const std::uint8_t* from = picture.indices.data();
        std::uint8_t* indices = out.indices.data();
        std::uint8_t* through = out.transparent.data();
        if (!picture.alpha) {
            // One index lets the background through: a comparison, no table.
            const std::uint8_t clearIndex = static_cast<std::uint8_t>(options.transparent.value_or(0));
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

    RegisterOf registerOf(reference);
    const int clearIndex = options.transparent.value_or(0);
    for (long y = 0; y < picture.height; ++y)
        for (long x = 0; x < picture.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * picture.width + x);
            const formats::Rgba colour = picture.at(x, y);
            if (picture.alpha && colour.alpha < 128) {
                out.transparent[at] = 1, out.indices[at] = 0;
                continue;
            }
            int index = registerOf(sixBits(colour));
            if (index < 0) {
                if (!options.nearest)
                    return "couleur " + hexColour(colour) + " absente de la palette, en (" + std::to_string(x) + ", " +
                           std::to_string(y) + ")";
                index = nearestRegister(reference, sixBits(colour));
                ++out.moved;
            }
            // Without alpha of its own, one index stands for the background: its pixels become 0.
            const bool through = !picture.alpha && index == clearIndex;
            out.transparent[at] = through;
            out.indices[at] = static_cast<std::uint8_t>(through ? 0 : index);
        }
    return std::nullopt;
}

}  // namespace commands
