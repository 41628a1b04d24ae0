/*
 * Has outside programs make image files for the tests: pixels go into a temporary PPM or PAM
 * beside the output, a shell command converts it, and the temporary is removed. writeWith() takes
 * any command with placeholders, writeBmp4() uses one fixed command per Writer, and
 * pngquantColours() reads back the colours of a PNG it has quantised. The have functions tell
 * beforehand whether the tools are there. Failures are gtest's fatal assertions, which end only
 * the function they stand in: the caller goes on.
 */
#include "outside_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // A value outside the enum runs the shell's `false`, whose non-zero status fails the assertion
    // in writeBmp4().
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

bool haveNetpbm() { return std::system("command -v ppmtobmp >/dev/null 2>&1 && command -v pnmtopng >/dev/null 2>&1") == 0; }

// Only ImageMagick's own convert, not another program of that name.
bool haveImageMagick() { return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0; }

bool have(Writer writer)
{
    return writer == Writer::Ppmtobmp || writer == Writer::PpmtobmpOs2 ? haveNetpbm() : haveImageMagick();
}

void writeWith(const std::string& command, const std::filesystem::path& out, int width, int height,
               const std::vector<Rgba8>& pixels, const std::vector<Rgb8>& palette)
{
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height) << "pixels for " << width << "x" << height;
    // One pixel that is not opaque is enough to choose PAM, which has an alpha channel; otherwise
    // a PPM is written and alpha is left out.
    const bool alpha = std::any_of(pixels.begin(), pixels.end(), [](const Rgba8& c) { return c.a != 255; });
    auto in = out, colours = out;
    in += alpha ? ".in.pam" : ".in.ppm";
    colours += ".palette.ppm";
    {
        std::ofstream file(in, std::ios::binary);
        if (alpha)
            file << "P7\nWIDTH " << width << "\nHEIGHT " << height
                 << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        else
            file << "P6\n" << width << ' ' << height << "\n255\n";
        for (const Rgba8& c : pixels) {
            file << c.r << c.g << c.b;
            if (alpha) file << c.a;
        }
    }
    if (!palette.empty()) {
        // The palette is an image one pixel high, a column for each colour. Without one no file is
        // made, though {palette} is still replaced by its path.
        std::ofstream file(colours, std::ios::binary);
        file << "P6\n" << palette.size() << " 1\n255\n";
        for (const Rgb8& c : palette) file << c.r << c.g << c.b;
    }
    std::string line = command;
    const auto put = [&](const std::string& name, const std::string& value) {
        // The search resumes after the inserted value, so a path that itself contains the
        // placeholder is not replaced again without end.
        for (auto at = line.find(name); at != std::string::npos; at = line.find(name, at + value.size()))
            line.replace(at, name.size(), value);
    };
    // The quotes are added here, so a command must write its placeholders bare.
    put("{in}", "'" + in.string() + "'");
    put("{out}", "'" + out.string() + "'");
    put("{palette}", "'" + colours.string() + "'");
    const int status = std::system((line + " 2>/dev/null").c_str());
    std::filesystem::remove(in);
    // Removing a file that was never made is no error, so this needs no test for an empty palette.
    std::filesystem::remove(colours);
    ASSERT_EQ(status, 0) << line;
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

bool havePngquant()
{
    return std::system("command -v pngquant >/dev/null 2>&1 && command -v pngtopnm >/dev/null 2>&1") == 0;
}

void pngquantColours(const std::filesystem::path& png, std::vector<Rgb8>& colours)
{
    auto quantised = png, ppm = png;
    quantised += ".16.png";
    ppm += ".16.ppm";
    const std::string line = "pngquant 16 --posterize 2 --nofs --force -o '" + quantised.string() + "' '" + png.string() +
                             "' && pngtopnm '" + quantised.string() + "' > '" + ppm.string() + "'";
    ASSERT_EQ(std::system((line + " 2>/dev/null").c_str()), 0) << line;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    // Takes the single whitespace after the maximum; left there, it would be read as the first red
    // byte.
    in.get();
    // Only three-byte colour at 8 bits is accepted, since the loop below reads exactly three bytes
    // a pixel.
    ASSERT_TRUE(magic == "P6" && most == 255) << line;
    colours.clear();
    for (int i = 0; i < width * height; ++i) {
        char rgb[3];
        ASSERT_TRUE(in.read(rgb, 3)) << line;
        // One entry for each pixel, repeats included: a 4x4 image gives 16 entries however few its
        // colours.
        colours.push_back({static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2])});
    }
    std::filesystem::remove(quantised);
    std::filesystem::remove(ppm);
}

}  // namespace outside
