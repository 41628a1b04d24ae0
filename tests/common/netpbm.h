// 4-bit bitmaps written by an outside tool, netpbm's ppmtobmp, so that the
// tests meet files the program's own fixture writer did not make.
#pragma once

#include <filesystem>
#include <vector>

#include "png_reader.h"

namespace netpbm {

using testpng::Rgb8;

// Whether ppmtobmp (Debian package netpbm) is on the PATH.
bool havePpmtobmp();

// `pixels` (top row first) as a PPM beside `bitmap`, turned into the 4-bit
// bitmap `bitmap` by ppmtobmp -bpp 4; the PPM is removed. Fails the test when
// ppmtobmp does.
void writeBmp4(const std::filesystem::path& bitmap, int width, int height, const std::vector<Rgb8>& pixels);

// The same for colour indices into `palette`, whose entries have 8-bit r, g, b.
template <class Indices, class Palette>
void writeBmp4(const std::filesystem::path& bitmap, int width, int height, const Indices& indices,
               const Palette& palette)
{
    std::vector<Rgb8> pixels;
    for (const auto index : indices) {
        const auto& colour = palette.at(index);
        pixels.push_back({colour.r, colour.g, colour.b});
    }
    writeBmp4(bitmap, width, height, pixels);
}

}  // namespace netpbm
