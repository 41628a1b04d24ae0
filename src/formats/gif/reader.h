// Animated GIFs (87a and 89a), through giflib: every frame as a browser shows
// it, composited on the logical screen.
#pragma once

#include <string_view>

#include "formats/animation.h"
#include "formats/byte_source.h"
#include "formats/picture.h"

namespace formats {

// Whether `start` (the first 6 bytes or more) is a GIF's signature.
bool isGifSignature(std::string_view start);

// The most frames a GIF may hold, and the most pixels all its frames together
// may hold: past them it is refused before its frames are decoded.
inline constexpr long kMostGifFrames = 4096;

// Each image is drawn over what its predecessors left, through its local
// table or the global one, its transparent index letting the canvas through;
// then its disposal: kept (none), cleared to transparent (background, as
// browsers do), or put back as it was before it (previous). The canvas starts
// transparent. The frames are one colour a pixel, never indexed: the order of
// a GIF's tables is the writer's (ImageMagick and gifsicle sort and share
// them as they please), so its indices say nothing of the registers.
// An image reaching past the logical screen is cut to it; what lies past it
// is read through but not decoded, so that an image costs its bytes rather
// than its area. A delay of 0 (none given) plays for 100 ms, as in browsers.
// A canvas or an image larger than `limits`, or frames past the limits above,
// are refused before their pixels are taken; a broken file is refused with
// its reason.
AnimationRead readGif(const ByteSource& file, const PictureLimits& limits);

}  // namespace formats
