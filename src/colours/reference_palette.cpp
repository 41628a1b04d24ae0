#include "colours/reference_palette.h"

#include <algorithm>
#include <array>
#include <vector>

#include "colours/lab.h"
#include "formats/picture_file.h"
#include "system/dos_path.h"
#include "system/failure.h"

namespace colours {
namespace {

constexpr int kRegisters = 16;

// Whether every visible pixel of `frames` shows a colour of the first 16
// entries of `table`: then the entries past them are the padding some
// writers give every table (ImageMagick's 256 entries of an 8-bit bitmap),
// and cost the palette nothing.
bool showsFirstSixteen(const std::vector<formats::Picture>& frames, const std::vector<formats::Rgba>& table)
{
    const auto opaque = [](formats::Rgba c) { return formats::Rgba{c.red, c.green, c.blue, 255}; };
    std::vector<formats::Rgba> first;
    for (std::size_t i = 0; i < kRegisters; ++i) first.push_back(opaque(table[i]));
    for (const formats::Picture& frame : frames) {
        if (frame.indexed && frame.table == table) {
            // An index past the 16th that holds a colour of its own is seen.
            std::array<bool, 256> used{};
            for (const std::uint8_t index : frame.indices) used[index] = true;
            for (std::size_t i = kRegisters; i < table.size(); ++i)
                if (used[i] && table[i].alpha >= 128 && std::find(first.begin(), first.end(), opaque(table[i])) == first.end())
                    return false;
            continue;
        }
        for (long y = 0; y < frame.height; ++y)
            for (long x = 0; x < frame.width; ++x)
                if (const formats::Rgba c = frame.at(x, y);
                    !(frame.alpha && c.alpha < 128) && std::find(first.begin(), first.end(), opaque(c)) == first.end())
                    return false;
    }
    return true;
}

// The colour table of a picture of any format read whole; why not, or
// nothing. A bitmap lends its table whatever its pixel rows hold.
std::optional<std::string> colourTable(const std::filesystem::path& file, const PictureReader& reader,
                                       std::vector<formats::Rgba>& table)
{
    const formats::PictureFile read = reader(file);
    const formats::AnimationRead& frames = read.frames;
    if (read.bitmap && read.bitmap->coloursRead) {
        for (const auto& c : read.bitmap->colours) table.push_back({c.red, c.green, c.blue, 255});
        if (table.empty()) return "pas de table de couleurs (BMP de " + formats::counted(read.bitmap->bits, "bit") + ")";
    } else {
        if (frames.refusal) return frames.refusal;
        table = frames.animation.table;
        if (table.empty()) return "pas de table de couleurs (" + frames.animation.kind + ")";
    }
    if (table.size() <= kRegisters) return std::nullopt;
    // A bitmap whose rows cannot be read cannot say which entries they show.
    const std::string size = "table de " + std::to_string(table.size()) + " couleurs";
    const char* const most = " : une palette en a 16 au plus (sprite12 palette en choisit 16)";
    if (frames.refusal) return size + most;
    if (!showsFirstSixteen(frames.animation.frames, table)) return size + ", et ses pixels en prennent au-delà des 16 premières" + most;
    return std::nullopt;
}

}  // namespace

std::filesystem::path ReferencePalette::source() const { return chosen_.value_or(gamesPalette()); }

std::filesystem::path ReferencePalette::gamesPalette() const
{
    // Found as the program finds it, without regard to case.
    return rt::DosPaths(base_).toHost(".\\SPRITES\\PAL.BMP");
}

Registers& ReferencePalette::mapping()
{
    if (!mapping_) mapping_.emplace(registers_);
    return *mapping_;
}

std::optional<std::string> ReferencePalette::load()
{
    if (loaded_) return refusal_;
    loaded_ = true;
    std::optional<std::filesystem::path> file = chosen_;
    std::string shown = chosen_ ? chosen_->string() : "";
    const std::filesystem::path reference = gamesPalette();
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
        if (auto refusal = colourTable(*file, read_, table))
            refusal_ = shown + " : " + *refusal + (chosen_ ? "" : " (donnez une autre palette avec --palette)");
    } catch (const rt::ServiceFailure& failure) {
        refusal_ = failure.what();
    }
    if (refusal_) return refusal_;
    for (std::size_t i = 0; i < table.size() && i < kRegisters; ++i) registers_[i] = tableBits(table[i]);
    described_ = "la palette de " + shown;
    file_ = shown;
    return std::nullopt;
}

}  // namespace colours
