#include "outside_writers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace outside {
namespace {

std::string commandLine(Writer writer, const std::string& ppm, const std::string& bitmap)
{
    switch (writer) {
    case Writer::Ppmtobmp: return "ppmtobmp -bpp 4 '" + ppm + "' > '" + bitmap + "'";
    case Writer::PpmtobmpOs2: return "ppmtobmp -os2 -bpp 4 '" + ppm + "' > '" + bitmap + "'";
    case Writer::MagickBmp: return "convert '" + ppm + "' -colors 16 -type Palette 'BMP:" + bitmap + "'";
    case Writer::MagickBmp3: return "convert '" + ppm + "' -colors 16 -type Palette 'BMP3:" + bitmap + "'";
    }
    return "false";
}

}  // namespace

std::string name(Writer writer)
{
    switch (writer) {
    case Writer::Ppmtobmp: return "ppmtobmp -bpp 4";
    case Writer::PpmtobmpOs2: return "ppmtobmp -os2 -bpp 4";
    case Writer::MagickBmp: return "convert BMP:";
    case Writer::MagickBmp3: return "convert BMP3:";
    }
    return "?";
}

bool have(Writer writer)
{
    if (writer == Writer::Ppmtobmp || writer == Writer::PpmtobmpOs2)
        return std::system("command -v ppmtobmp >/dev/null 2>&1") == 0;
    // Only ImageMagick's own convert, not another program of that name.
    return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0;
}

void writeBmp4(Writer writer, const std::filesystem::path& bitmap, int width, int height,
               const std::vector<Rgb8>& pixels)
{
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height) << "pixels for " << width << "x" << height;
    auto ppm = bitmap;
    ppm += ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        for (const Rgb8& c : pixels) out << c.r << c.g << c.b;
    }
    const std::string line = commandLine(writer, ppm.string(), bitmap.string()) + " 2>/dev/null";
    const int status = std::system(line.c_str());
    std::filesystem::remove(ppm);
    ASSERT_EQ(status, 0) << line;
}

}  // namespace outside
