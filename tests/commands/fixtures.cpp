#include "fixtures.h"

#include <CLI/CLI.hpp>
#include <png.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "control/commands/command_line.h"

namespace fixtures {

Picture stripes(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels.push_back(static_cast<std::uint8_t>((x + 3 * y) % 16));
    return p;
}

void writeBitmap(const std::filesystem::path& file, const Picture& picture, const std::array<tools::Bgr, 16>& palette)
{
    std::filesystem::create_directories(file.parent_path());
    tools::writeFile(file, tools::bmp4(picture.width, picture.height, picture.pixels, palette));
}

Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"sprite12"};
    for (const auto& a : args) argv.push_back(a.c_str());
    CLI::App app{"sprite12"};
    app.set_help_flag();
    commands::Commands subcommands(app);
    std::ostringstream out, errors;
    Outcome outcome;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        outcome.status = subcommands.chosen() ? subcommands.run(base, out, errors) : -1;
    } catch (const CLI::ParseError& e) {
        outcome.status = commands::badCommandLine(errors, commands::frenchReason(e), subcommands.helpToSee());
    }
    outcome.out = out.str();
    outcome.errors = errors.str();
    return outcome;
}

Png readPng(const std::filesystem::path& file)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw std::runtime_error("no file " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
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
    png_destroy_read_struct(&png, &info, nullptr);
    if (!indexed8) throw std::runtime_error("not an 8-bit palette PNG: " + file.string());
    return result;
}

}  // namespace fixtures
