#include "runtime/dumps.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/cp850.h"

namespace rt {

void writeScreenshot(const std::filesystem::path& file, const Screen& screen)
{
    const auto fail = [&] { return std::runtime_error("Impossible d'écrire la capture d'écran " + file.string()); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
    if (!out) throw fail();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw fail();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw fail();
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb6 c = screen.palette()[i];
        colours[i] = {to8bit(c.r), to8bit(c.g), to8bit(c.b)};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, const_cast<png_bytep>(screen.pixels().data() + y * kWidth));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(out.get()) != 0) throw fail();
}

std::string dumpRow(const TextLayer& text, int row)
{
    std::string line = cp850ToUtf8(text.cells(row));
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
    std::ofstream out(file, std::ios::binary);
    out << textDump(text);
    if (!out.flush()) throw std::runtime_error("Impossible d'écrire le texte de l'écran " + file.string());
}

}  // namespace rt
