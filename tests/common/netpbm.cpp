/*
 * Writes pixels as a binary PPM and has ppmtobmp turn it into a 4-bit bitmap through the shell.
 */
#include "netpbm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace netpbm {

bool havePpmtobmp() { return std::system("command -v ppmtobmp >/dev/null 2>&1") == 0; }

void writeBmp4(const std::filesystem::path& bitmap, int width, int height, const std::vector<Rgb8>& pixels)
{
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height) << "pixels for " << width << "x" << height;
    auto ppm = bitmap;
    ppm += ".ppm";
    {
        // The block closes the stream, so the whole PPM is written out before ppmtobmp reads it.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        for (const Rgb8& c : pixels) out << c.r << c.g << c.b;
    }
    const std::string line = "ppmtobmp -bpp 4 '" + ppm.string() + "' > '" + bitmap.string() + "' 2>/dev/null";
    const int status = std::system(line.c_str());
    // Comes before the assertion, which returns on failure and would leave the file behind.
    std::filesystem::remove(ppm);
    ASSERT_EQ(status, 0) << line;
}

}  // namespace netpbm
