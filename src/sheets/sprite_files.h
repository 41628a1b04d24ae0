// The files of a sprite: what a sprite or mask file holds as read; the sprite
// and mask files of one picture, which differ by their extensions alone; and
// the picture with frames beside them that keeps what a sprite file has no
// room for.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "machine/int_array.h"

namespace sheets {

// A sprite or mask file as the sprite viewer reads it.
struct SpriteFile {
    long length = 0;     // bytes of the file
    bool bsave = false;  // the words follow BSAVE's 7-byte header
    // Why the sprite viewer cannot take it: nothing when it can.
    std::optional<std::string> refusal;
    // Every whole word after the header, as the viewer reads them: the image
    // arrays of a sheet one after another. As a new machine's array (indices
    // 0 to 10, all zero) when the file is too short or too long to be read.
    rt::IntArray words;
};

// Named .msk, in any case.
bool isMaskFile(const std::filesystem::path& file);

// The other file of a sprite and mask pair: NAME.msk for NAME.spt, NAME.spt
// for anything else, in the case of the extension given.
std::filesystem::path companion(const std::filesystem::path& file);

// The file of the name of `file` with the first of `extensions` that names a
// regular file, when one does.
std::optional<std::filesystem::path> besideWith(const std::filesystem::path& file,
                                                std::initializer_list<const char*> extensions);

// The picture with frames of its own that a sprite file may come from: a
// sprite file has no room for durations or tags (its words are the image
// arrays a game loads whole), so they stay in the picture convert read.
std::optional<std::filesystem::path> framesBeside(const std::filesystem::path& sprite);

}  // namespace sheets
