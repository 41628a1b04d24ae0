#include "formats/picture_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "formats/file_source.h"
#include "system/cp850.h"
#include "system/file1.h"

namespace formats {
namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string firstBytes(const std::filesystem::path& file)
{
    // Only a regular file: a named pipe would block the reading for ever.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string start(kSignatureBytes, '\0');
    in.read(start.data(), kSignatureBytes);
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

// File 1 of no machine: the picture readers' bytes, with the machine's French
// reasons when the file cannot be opened.
struct OpenFile {
    explicit OpenFile(const std::filesystem::path& file) { f.open(file, rt::utf8ToCp850(file.string())); }
    rt::File1 f;
};

}  // namespace

bool isPictureFile(const std::filesystem::path& file)
{
    const std::string extension = lowered(file.extension().string());
    for (const char* picture : {".bmp", ".png", ".gif", ".aseprite", ".ase"})
        if (extension == picture) return true;
    if (extension == ".spt" || extension == ".msk") return false;
    const std::string start = firstBytes(file);
    return start.starts_with("BM") || formatOf(start) != PictureFormat::bmp;
}

PictureFormat pictureFormat(const std::filesystem::path& file) { return formatOf(firstBytes(file)); }

PictureRead loadPicture(const std::filesystem::path& file, const PictureLimits& limits)
{
    OpenFile open(file);
    return readPicture(fileSource(open.f), limits);
}

AnimationRead loadAnimation(const std::filesystem::path& file, const LayerChoice& layers, const PictureLimits& limits)
{
    OpenFile open(file);
    return readAnimation(fileSource(open.f), limits, layers);
}

Bmp loadAnyBitmap(const std::filesystem::path& file)
{
    OpenFile open(file);
    return readBmp(fileSource(open.f), bmpLimits(kPictureLimits));
}

}  // namespace formats
