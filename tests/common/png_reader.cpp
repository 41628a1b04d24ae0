/*
 * Reads a whole PNG through libpng's one-call interface, copies its palette and its rows into a
 * Png, and only at the end refuses a file whose pixels are not 8-bit palette indices.
 */
#include "png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testpng {

Png readPng(const std::filesystem::path& file)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw std::runtime_error("no file " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here, so the read structures are freed before the
    // exception leaves; `in` closes the file by itself.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("not a PNG: " + file.string());
    }
    png_init_io(png, in.get());
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    Png result;
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    const bool indexed8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i) result.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < result.height; ++y) result.indices.insert(result.indices.end(), rows[y], rows[y] + result.width);
    // The palette and the rows belong to these structures, so both are copied before this.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!indexed8) throw std::runtime_error("not an 8-bit palette PNG: " + file.string());
    return result;
}

}  // namespace testpng
