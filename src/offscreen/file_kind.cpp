/*
 * Tells a file's kind from its first bytes, helped by its name, and words the refusal when a
 * command wanted another kind. Unless the name speaks for a sprite, kindOf tries the surer signs
 * first: signatures, then a plausible sprite size, then readable text. mayBe decides on the kind
 * alone and lets unknown files through. wrongKind and kindHeading take their French names from the
 * same place, namesOf, so reports and messages agree.
 */
#include "offscreen/file_kind.h"

#include <cstdint>

#include "basic/bsave.h"
#include "formats/picture_file.h"
#include "formats/read_frames.h"
#include "machine/screen.h"
#include "sheets/sprite_files.h"
#include "system/cp850.h"

namespace offscreen {
namespace {

// Whether the words at byte `at` give the size of a picture the sprite viewer shows.
bool spriteSizeAt(std::string_view start, std::size_t at)
{
    if (start.size() < at + 4) return false;
    // Read as signed, words from 8000 hex up become negative and fail the lower bound.
    const auto width = static_cast<std::int16_t>(basic::wordAt(start, at));
    const auto height = static_cast<std::int16_t>(basic::wordAt(start, at + 2));
    return width >= 1 && height >= 1 && width <= rt::kWidth && height <= rt::kHeight;
}

bool spriteShaped(std::string_view start, long length)
{
    return spriteSizeAt(start, 0) ||
           (basic::isBsaveHeader(start, length) && spriteSizeAt(start, static_cast<std::size_t>(basic::kBsaveHeaderBytes)));
}

// A lead byte and fewer continuation bytes than it asks for, to the end.
bool cutSequence(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    // E2 82 at the end asks for three bytes and has two, so it is cut; E2 41 is not, as 41 is no
    // continuation byte. Lead bytes below C2 or above F4 begin no valid sequence.
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || rest.size() >= needed) return false;
    for (const char c : rest.substr(1))
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) return false;
    return true;
}

// UTF-8 without control codes but the white space of a text file; a sequence
// cut by the end of `start` when the file goes on past it counts as text.
bool isText(std::string_view start, bool cut)
{
    for (std::size_t pos = 0; pos < start.size();) {
        // Kept because nextUtf8 moves pos, and the test for a cut needs the sequence from its
        // first byte.
        const std::size_t at = pos;
        const auto u = rt::nextUtf8(start, pos);
        if (!u) return cut && cutSequence(start.substr(at));
        if ((*u < 32 && *u != '\t' && *u != '\n' && *u != '\r' && *u != '\f') || *u == 127) return false;
    }
    return true;
}

}  // namespace

FileKind kindOf(std::string_view start, long length, const std::filesystem::path& file)
{
    if (length == 0) return FileKind::empty;
    // The optional equals false only when the name is known not to be a picture's. An undecided
    // name goes on to the signatures, as does a sprite's name without a plausible size.
    if (formats::isPictureName(file) == false && spriteShaped(start, length)) return FileKind::sprite;
    if (start.starts_with("BM")) return FileKind::bmp;
    switch (formats::formatOf(start)) {
    case formats::PictureFormat::png: return FileKind::png;
    case formats::PictureFormat::gif: return FileKind::gif;
    case formats::PictureFormat::aseprite: return FileKind::aseprite;
    case formats::PictureFormat::bmp: break;
    }
    // Coming before the text test, this does not claim plain text by its first word: two text
    // characters make at least 0909 hex, 2313, which is past 640.
    if (spriteShaped(start, length)) return FileKind::sprite;
    if (isText(start, length > static_cast<long>(start.size()))) return FileKind::text;
    return FileKind::other;
}

bool mayBe(Wanted wanted, FileKind kind)
{
    if (kind == FileKind::other) return true;
    switch (wanted) {
    case Wanted::picture: return kind != FileKind::sprite && kind != FileKind::empty && kind != FileKind::text;
    case Wanted::sprite: return kind == FileKind::sprite;
    case Wanted::either: return kind != FileKind::empty && kind != FileKind::text;
    }
    return false;
}

namespace {

// A kind as info heads its report, and as a message names it.
struct Names {
    const char* heading;
    const char* words;
};

Names namesOf(FileKind kind, const std::filesystem::path& file)
{
    switch (kind) {
    case FileKind::bmp: return {"BMP", "une image BMP"};
    case FileKind::png: return {"PNG", "une image PNG"};
    case FileKind::gif: return {"GIF", "une image GIF"};
    case FileKind::aseprite: return {"Aseprite", "un fichier Aseprite"};
    case FileKind::sprite: return sheets::isMaskFile(file) ? Names{"masque", "un masque"} : Names{"sprite", "un sprite"};
    case FileKind::empty: return {"fichier vide", "un fichier vide"};
    case FileKind::text: return {"fichier texte", "un fichier texte"};
    case FileKind::other: break;
    }
    return {"format inconnu", "un fichier d'un format inconnu"};
}

}  // namespace

std::string wrongKind(Wanted wanted, FileKind kind, const std::filesystem::path& file)
{
    const std::string what = namesOf(kind, file).words;
    // Used only when a sprite was wanted: a recognised picture gets the hint about convert, a text
    // or unknown file does not.
    const bool picture = kind == FileKind::bmp || kind == FileKind::png || kind == FileKind::gif || kind == FileKind::aseprite;
    switch (wanted) {
    case Wanted::picture: return "ce n'est pas une image (BMP, PNG, GIF ou Aseprite) mais " + what;
    case Wanted::sprite:
        return "ce n'est pas un sprite ni un masque mais " + what + (picture ? " (sprite12 convert en fait un sprite)" : "");
    case Wanted::either: break;
    }
    return "ce n'est ni une image (BMP, PNG, GIF ou Aseprite) ni un sprite mais " + what;
}

std::string kindHeading(FileKind kind, const std::filesystem::path& file) { return namesOf(kind, file).heading; }

}  // namespace offscreen
