// PNG files of every colour type and depth, through libpng.
#pragma once

#include <string_view>

#include "formats/byte_source.h"
#include "formats/picture.h"
#include "formats/png/header.h"

namespace formats {

// A palette PNG (1, 2, 4 or 8 bits) gives an indexed picture, its table from
// PLTE and tRNS; every other PNG gives a colour a pixel, 16-bit samples taken
// to their high 8 bits, grey turned to red = green = blue. The file is read
// from its start as libpng asks for it. A picture larger than `limits` (by
// its IHDR), a file cut short or one libpng cannot read is refused, in
// French whatever libpng said; what the source itself throws reaches the caller.
PictureRead readPng(const ByteSource& file, const PictureLimits& limits);

}  // namespace formats
