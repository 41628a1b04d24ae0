// Which reader a picture file takes, told by its first bytes, and the picture
// with its frames whatever the reader, read once.
#pragma once

#include <optional>
#include <string_view>

#include "formats/animation.h"
#include "formats/bmp/reader.h"
#include "formats/byte_source.h"
#include "formats/picture.h"

namespace formats {

enum class PictureFormat { bmp, png, gif, aseprite };

// The bytes a file must begin with for `formatOf` to tell it.
inline constexpr long kSignatureBytes = 8;

// PNG and GIF by their signatures, Aseprite by its header's magic number
// (A5E0h at byte 4); anything else goes to the bitmap reader, which says what
// it is not.
PictureFormat formatOf(std::string_view start);

// What a picture file holds, as its reader read it.
struct PictureFile {
    PictureFormat format = PictureFormat::bmp;
    // A GIF or an Aseprite file with all its frames; any other picture as
    // one frame, without durations (`durationsMs` empty) or tags.
    AnimationRead frames;
    // A bitmap's headers, colour table and rows, as far as its reader went:
    // what info says of its layout.
    std::optional<Bmp> bitmap;
};

// `file` read by the reader its first bytes call for, within `limits`.
// `layers` is for Aseprite files; the other readers have no layers to choose
// from. What the source itself throws reaches the caller.
PictureFile readPictureFile(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers);

}  // namespace formats
