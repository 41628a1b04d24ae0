// Which reader a picture file takes, told by its first bytes, and the picture
// with its frames whatever the reader.
#pragma once

#include <string_view>

#include "formats/animation.h"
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

// A GIF or an Aseprite file with all its frames; any other picture as one
// frame, without durations (`durationsMs` empty) or tags. `layers` is for
// Aseprite files; the other readers have no layers to choose from.
AnimationRead readAnimation(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers);

}  // namespace formats
