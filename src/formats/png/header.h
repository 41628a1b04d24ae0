// What a PNG says of itself before its pixels, without libpng: its signature,
// and the words that name its type. The libpng reader and the page's reader
// (web/) both name a PNG so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// Whether `start` (the first bytes of a file) begins with PNG's 8-byte signature.
bool isPngSignature(std::string_view start);

// The 4-byte big-endian number at `at` in `bytes`, which holds at least
// at + 4 bytes: a chunk's length, IHDR's width and height.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at);

// IHDR's bit depth, colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha,
// 6 RGB and alpha) and interlacing, and whether a tRNS chunk came.
struct PngType {
    int depth = 0, colourType = 0;
    bool trns = false, interlaced = false;
};

// "PNG, palette de 4 bits", "PNG, couleurs RVB de 8 bits et transparence (tRNS), entrelacé"...
std::string pngKind(const PngType& type);

}  // namespace formats
