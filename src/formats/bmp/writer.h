// A 4-bit bitmap as the interactive program reads it: a 40-byte information
// header, the 16 entries of its colour table at byte 54 and its rows, bottom
// up, from byte 118, so that ChargePalette takes it as PAL.BMP.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bmp/reader.h"

namespace formats {

// `indices` (0-15, top row first) of a `width` x `height` picture and its table.
std::string bmp4File(long width, long height, const std::vector<std::uint8_t>& indices,
                     const std::array<BmpColour, 16>& table);

}  // namespace formats
