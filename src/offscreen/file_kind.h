// What a file is, told by its first bytes, for the commands' refusals of a
// file of another kind than they take: a PNG given where a sprite is drawn, a
// sprite or a text file where a picture is converted.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace offscreen {

enum class FileKind { bmp, png, gif, aseprite, sprite, empty, text, other };

// The first bytes kindOf looks at.
inline constexpr long kKindBytes = 512;

// The kind of `file`, of `length` bytes, whose first kKindBytes bytes (all of
// a shorter file) are `start`. A picture by its signature ("BM" for a BMP); a
// sprite or mask file when its first two words (past a BSAVE header) give a
// size the sprite viewer takes. A sprite's third word may be the magic
// number of an Aseprite header: a file named .spt or .msk is a sprite first.
FileKind kindOf(std::string_view start, long length, const std::filesystem::path& file);

// What a command takes a file for: a picture (convert, palette, a
// background), a sprite or mask file (render, a mask), or either (info,
// render --animate, preview, for a name that does not say).
enum class Wanted { picture, sprite, either };

// Whether a file of `kind` may be `wanted`, so that its reader has the last
// word. A file of no known kind may still be a BMP to the bitmap reader,
// which does not ask for "BM", or a damaged sprite; a text or an empty file
// is neither, and a file shaped as a sprite is taken for one.
bool mayBe(Wanted wanted, FileKind kind);

// Why a file of `kind` is not `wanted`, in French: "ce n'est pas une image
// (BMP, PNG, GIF ou Aseprite) mais un fichier texte". `file` tells a mask
// from a sprite, which their bytes do not.
std::string wrongKind(Wanted wanted, FileKind kind, const std::filesystem::path& file);

// The kind in a word or two, as info heads its report of a file: "PNG",
// "sprite", "fichier texte".
std::string kindHeading(FileKind kind, const std::filesystem::path& file);

}  // namespace offscreen
