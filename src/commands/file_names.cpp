/*
 * Sorts files into pictures, sprites and masks, and turns command-line names into paths. The
 * extension is asked first, and the content is opened only when the extension settles nothing. The
 * format of a picture, however, comes from its first bytes alone, whatever its name says. Nothing
 * is kept between calls.
 */
#include "commands/file_names.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "runtime/dos_path.h"

namespace commands {
namespace {

std::string lowered(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes beyond ASCII can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string extensionOf(const std::filesystem::path& file) { return lowered(file.extension().string()); }

std::string firstBytes(const std::filesystem::path& file)
{
    // Only a regular file: a named pipe would block the reading for ever.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string start(formats::kSignatureBytes, '\0');
    in.read(start.data(), formats::kSignatureBytes);
    // Cut to what was really read, so a file shorter than a signature is not padded with zeros;
    // one that cannot be opened gives an empty string.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

}  // namespace

bool isPictureFile(const std::filesystem::path& file)
{
    const std::string extension = extensionOf(file);
    for (const char* picture : {".bmp", ".png", ".gif", ".aseprite", ".ase"})
        if (extension == picture) return true;
    if (extension == ".spt" || extension == ".msk") return false;
    const std::string start = firstBytes(file);
    // formatOf also answers bmp for bytes it does not recognise, so that answer proves nothing and
    // "BM" has to be looked for separately.
    return start.starts_with("BM") || formats::formatOf(start) != formats::PictureFormat::bmp;
}

formats::PictureFormat pictureFormat(const std::filesystem::path& file) { return formats::formatOf(firstBytes(file)); }

bool isMaskFile(const std::filesystem::path& file) { return extensionOf(file) == ".msk"; }

std::filesystem::path companion(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    // One capital is enough: BALLE.SPT and BALLE.Spt both give BALLE.MSK, while balle.bmp gives
    // balle.spt.
    const bool upper = lowered(extension) != extension;
    std::filesystem::path other = file;
    return other.replace_extension(extensionOf(file) == ".spt" ? (upper ? ".MSK" : ".msk") : (upper ? ".SPT" : ".spt"));
}

std::vector<std::filesystem::path> expandPatterns(const std::vector<std::string>& names)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names) {
        const std::filesystem::path given = name;
        const std::string pattern = given.filename().string();
        std::error_code error;
        // A file whose real name holds * or ? is taken as it is, before any matching.
        if (pattern.find_first_of("*?") == std::string::npos || std::filesystem::exists(given, error)) {
            files.push_back(given);
            continue;
        }
        const std::filesystem::path folder = given.parent_path();
        std::vector<std::filesystem::path> matches;
        // A folder that cannot be opened yields no entries, so the name is kept as given. Matches
        // are rebuilt from the folder as typed, which keeps "./" off names given without one.
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error))
            if (entry.is_regular_file(error) && rt::matchesDosPattern(pattern, entry.path().filename().string()))
                matches.push_back(folder / entry.path().filename());
        // A directory lists its entries in no set order. Only the matches of one pattern are
        // sorted: the order of the arguments stands, and a file matched by two patterns appears
        // twice.
        std::sort(matches.begin(), matches.end());
        if (matches.empty()) matches.push_back(given);
        files.insert(files.end(), matches.begin(), matches.end());
    }
    return files;
}

}  // namespace commands
