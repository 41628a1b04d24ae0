// 16-colour bitmaps written by outside tools, netpbm's ppmtobmp and
// ImageMagick's convert, so that the tests meet the files users have rather
// than files the program's own fixture writer made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "png_reader.h"

namespace outside {

using testpng::Rgb8;

enum class Writer {
    Ppmtobmp,     // ppmtobmp -bpp 4: a 40-byte information header
    PpmtobmpOs2,  // ppmtobmp -os2 -bpp 4: OS/2's 12-byte header, 3-byte colours
    MagickBmp,    // convert ... BMP:  a 124-byte header, pixels at 202
    MagickBmp3,   // convert ... BMP3: a 40-byte header
};

// "ppmtobmp -bpp 4", ...: for the test's messages.
std::string name(Writer writer);
// Whether the writer's program is installed (Debian packages netpbm and imagemagick).
bool have(Writer writer);

// `pixels` (top row first, at most 16 colours) as a PPM beside `bitmap`,
// turned into the 4-bit bitmap `bitmap` by `writer`; the PPM is removed. Fails
// the test when the writer does.
void writeBmp4(Writer writer, const std::filesystem::path& bitmap, int width, int height,
               const std::vector<Rgb8>& pixels);

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// Whether ImageMagick's convert and netpbm's tools are installed.
bool haveImageMagick();
bool haveNetpbm();

// `pixels` (top row first) in a file of their own, a PAM with an alpha channel
// when any pixel is not opaque and a PPM otherwise, turned into `out` by
// `command`, in which {in} stands for that file, {out} for `out` and
// {palette} for a PPM of one row holding `palette`'s colours in their order.
// The files it made are removed. Fails the test when the command does.
void writeWith(const std::string& command, const std::filesystem::path& out, int width, int height,
               const std::vector<Rgba8>& pixels, const std::vector<Rgb8>& palette = {});

// Whether pngquant (Debian package pngquant) is installed.
bool havePngquant();

// The colours of each pixel of `png` (top row first) once `pngquant 16
// --posterize 2 --nofs` has chosen 16 colours for it, as netpbm's pngtopnm
// reads its result. Fails the test when either fails.
void pngquantColours(const std::filesystem::path& png, std::vector<Rgb8>& colours);

// The same for colour indices into `palette`, whose entries have 8-bit r, g, b.
template <class Indices, class Palette>
std::vector<Rgb8> colours(const Indices& indices, const Palette& palette)
{
    std::vector<Rgb8> pixels;
    for (const auto index : indices) {
        const auto& colour = palette.at(index);
        pixels.push_back({colour.r, colour.g, colour.b});
    }
    return pixels;
}
template <class Indices, class Palette>
void writeBmp4(const std::filesystem::path& bitmap, int width, int height, const Indices& indices,
               const Palette& palette)
{
    writeBmp4(Writer::Ppmtobmp, bitmap, width, height, colours(indices, palette));
}

}  // namespace outside
