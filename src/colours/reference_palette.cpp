#include "colours/reference_palette.h"

#include <algorithm>
#include <vector>

#include "colours/lab.h"
#include "formats/bmp/reader.h"
#include "formats/file_source.h"
#include "formats/picture_file.h"
#include "formats/png/reader.h"
#include "system/cp850.h"
#include "system/dos_path.h"
#include "system/failure.h"
#include "system/file1.h"

namespace colours {
namespace {

constexpr int kRegisters = 16;

// The colour table of a BMP or a PNG; why not, or nothing. A bitmap lends its
// table whatever its pixel rows hold.
std::optional<std::string> colourTable(const std::filesystem::path& file, std::vector<formats::Rgba>& table)
{
    rt::File1 f;
    f.open(file, rt::utf8ToCp850(file.string()));
    const formats::ByteSource source = formats::fileSource(f);
    if (formats::isPngSignature(source.read(0, std::min(source.length, 8L)))) {
        const formats::PictureRead read = formats::readPng(source, formats::kPictureLimits);
        if (read.refusal) return read.refusal;
        if (!read.picture.indexed) return "pas de table de couleurs (" + read.picture.kind + ")";
        table = read.picture.table;
        return std::nullopt;
    }
    const formats::Bmp bmp = formats::readBmp(source, formats::bmpLimits(formats::kPictureLimits));
    if (!bmp.coloursRead) return bmp.refusal;
    if (bmp.colours.empty()) return "pas de table de couleurs (BMP de " + std::to_string(bmp.bits) + " bits)";
    for (const auto& c : bmp.colours) table.push_back({c.red, c.green, c.blue, 255});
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
        if (auto refusal = colourTable(*file, table))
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
