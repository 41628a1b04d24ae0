// The run-length compressions of 4- and 8-bit bitmaps, RLE4 and RLE8: runs of
// one pixel value (two alternating colours at 4 bits), literal runs, line
// ends, moves and the end of the picture.
#pragma once

#include <optional>
#include <string>

#include "formats/byte_source.h"

namespace formats {

// Decodes the stream of `bits` (4 or 8) a pixel from `offset` into `rows`
// (`rowCount` rows of `rowBytes` bytes, the stream's first row first), `width`
// pixels a row; pixels the stream leaves out are 0 and pixels past the width
// are dropped. Why the stream cannot be read, in French; nothing when it can.
std::optional<std::string> decodeRle(const ByteSource& file, long offset, int bits, long width, long rowCount,
                                     long rowBytes, std::string& rows);

}  // namespace formats
