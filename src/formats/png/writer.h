// What render and the screenshots write: a picture of 16 colours as an
// indexed PNG (libpng).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "formats/picture.h"

namespace formats {

// The bytes of a PNG of `width` x `height` pixels with 8-bit indices 0-15 (row
// by row from the top) and the 16 colours of `table` as its colour table.
std::string indexedPng(int width, int height, std::span<const std::uint8_t> indices, const std::array<Rgba, 16>& table);

}  // namespace formats
