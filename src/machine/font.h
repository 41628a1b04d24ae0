// The CP850 8x16 console font: 16 bytes a glyph, top row first, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace rt {
extern const std::array<std::uint8_t, 4096> kFont8x16;
}
