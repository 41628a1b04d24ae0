/*
 * Derives the names of related files by swapping the extension; the searches also look on the
 * disk, while the mask test and the companion work on the name alone.
 */
#include "sheets/sprite_files.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sheets {
namespace {

std::string lowered(std::string text)
{
    // tolower needs a value from 0 to 255, which a plain char above 127 may not give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string extensionOf(const std::filesystem::path& file) { return lowered(file.extension().string()); }

}  // namespace

bool isMaskFile(const std::filesystem::path& file) { return extensionOf(file) == ".msk"; }

std::filesystem::path companion(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    // One capital is enough: ".Spt" gives ".MSK". A name with no extension gets ".spt".
    const bool upper = lowered(extension) != extension;
    std::filesystem::path other = file;
    return other.replace_extension(extensionOf(file) == ".spt" ? (upper ? ".MSK" : ".msk") : (upper ? ".SPT" : ".spt"));
}

std::optional<std::filesystem::path> besideWith(const std::filesystem::path& file,
                                                std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        std::filesystem::path other = file;
        other.replace_extension(extension);
        // With an error code the test does not throw, and a file that cannot be examined counts as
        // absent.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(other, ignored)) return other;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> framesBeside(const std::filesystem::path& sprite)
{
    // The order decides when several exist: Aseprite before GIF, small letters before capitals.
    return besideWith(sprite, {".aseprite", ".ase", ".gif", ".ASEPRITE", ".ASE", ".GIF"});
}

}  // namespace sheets
