/*
 * Decides whether a path is a picture, by its extension first and by its opening bytes only when
 * the extension is unknown, and loads pictures through a file source. A known extension settles
 * the question without touching the disk.
 */
#include "formats/picture_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "formats/file_source.h"
#include "system/cp850.h"
#include "system/file1.h"

namespace formats {

std::optional<bool> isPictureName(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* picture : {".bmp", ".png", ".gif", ".aseprite", ".ase"})
        if (extension == picture) return true;
    if (extension == ".spt" || extension == ".msk") return false;
    return std::nullopt;
}

// An answer of bmp from formatOf is not enough to make a picture here, so "BM" is tested on its
// own.
bool isPictureStart(std::string_view start) { return start.starts_with("BM") || formatOf(start) != PictureFormat::bmp; }

bool isPictureFile(const std::filesystem::path& file)
{
    if (const auto named = isPictureName(file)) return *named;
    // Only a regular file: a named pipe would block the reading for ever.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return false;
    std::ifstream in(file, std::ios::binary);
    std::string start(kSignatureBytes, '\0');
    in.read(start.data(), kSignatureBytes);
    // Trimmed to what was read: a short file keeps only its own bytes, and one that did not open
    // leaves an empty start.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return isPictureStart(start);
}

PictureFile loadPictureFile(const std::filesystem::path& file, const PictureLimits& limits, const LayerChoice& layers)
{
    rt::File1 f;
    f.open(file, rt::utf8ToCp850(file.string()));
    return readPictureFile(fileSource(f), limits, layers);
}

}  // namespace formats
