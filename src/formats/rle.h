// The RLE4 compression of 4-bit bitmaps: runs of two alternating colours,
// literal runs, line ends, moves and the end of the picture.
#pragma once

#include <optional>
#include <string>

#include "formats/byte_source.h"

namespace formats {

// Decodes the stream from `offset` into `rows` (`rowCount` rows of `rowBytes`
// bytes, the stream's first row first), `width` pixels a row; pixels the stream
// leaves out are 0 and pixels past the width are dropped. Why the stream cannot
// be read, in French; nothing when it can.
std::optional<std::string> decodeRle4(const ByteSource& file, long offset, long width, long rowCount,
                                      long rowBytes, std::string& rows);

}  // namespace formats
