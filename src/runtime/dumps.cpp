/*
 * Builds what the user gets in memory first and then hands it to writeWholeFile in one piece. The
 * picture goes through libpng into a string; the text layer goes row by row through dumpRow, from
 * CP850 to UTF-8. Both writing functions turn a WriteFailure into a std::runtime_error whose
 * French message names the file.
 */
#include "runtime/dumps.h"

#include <png.h>

#include <new>
#include <stdexcept>

#include "runtime/cp850.h"
#include "runtime/safe_write.h"

namespace rt {

std::string indexedPng(int width, int height, std::span<const std::uint8_t> indices, const Palette& palette)
{
    // The signs are tested first, since a negative width would become a huge size_t. A 640x480
    // picture needs exactly 307,200 indices: the row loop below reads width bytes for each row and
    // relies on this test alone.
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("indexedPng: the indices do not make a picture of the size given");
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info means that either creation failed. png_destroy_write_struct accepts a png that
    // is itself null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. This must
    // come before the calls that write, or an error in them would have nowhere to return to.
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
    for (int i = 0; i < 16; ++i) colours[i] = {to8bit(palette[i].r), to8bit(palette[i].g), to8bit(palette[i].b)};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(indices.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void writeScreenshot(const std::filesystem::path& file, const Screen& screen)
{
    try {
        writeWholeFile(file, indexedPng(kWidth, kHeight, screen.pixels(), screen.palette()));
    } catch (const WriteFailure& failure) {
        throw std::runtime_error("Impossible d'écrire la capture d'écran " + file.string() + " : " + failure.what());
    }
}

std::string dumpRow(const TextLayer& text, int row)
{
    std::string line = cp850ToUtf8(text.cells(row));
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased
    // and the row becomes an empty line.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string textDump(const TextLayer& text)
{
    std::string out;
    for (int row = 1; row <= kRows; ++row) out += dumpRow(text, row) + '\n';
    return out;
}

void writeTextDump(const std::filesystem::path& file, const TextLayer& text)
{
    try {
        writeWholeFile(file, textDump(text));
    } catch (const WriteFailure& failure) {
        throw std::runtime_error("Impossible d'écrire le texte de l'écran " + file.string() + " : " + failure.what());
    }
}

}  // namespace rt
