/*
 * Encodes a 16-colour picture as a palette PNG held in a string. The arguments are checked first,
 * then libpng's two structures are made and its error jump is armed, and only then do the header,
 * palette and rows go out, in that order. libpng hands each piece of output to a callback that
 * appends it to the string.
 */
#include "formats/png/writer.h"

#include <png.h>

#include <new>
#include <stdexcept>

namespace formats {

std::string indexedPng(int width, int height, std::span<const std::uint8_t> indices, const std::array<Rgba, 16>& table)
{
    // The signs are tested first because a negative width would turn into a huge std::size_t in
    // the product.
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("indexedPng: the indices do not make a picture of the size given");
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    // libpng reports an error by jumping back to this point with a non-zero value, so it is set
    // before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc();
    }
    // Into memory, so that the file is written whole or not at all.
    const auto append = [](png_structp out, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(out))->append(reinterpret_cast<const char*>(data), length);
    };
    png_set_write_fn(png, &bytes, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    // A PLTE entry has no alpha, so the alpha of `table` is not written.
    for (int i = 0; i < 16; ++i) colours[i] = {table[i].red, table[i].green, table[i].blue};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(indices.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace formats
