// Writes the pictures tools/bench.sh converts: COUNT 4-bit bitmaps of WIDTH x
// HEIGHT in DIR, each with pixels of its own.

#include "bmp_writer.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage : %s DOSSIER NOMBRE LARGEUR HAUTEUR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    try {
        std::filesystem::create_directories(dir);
        for (int n = 0; n < count; ++n) {
            std::vector<uint8_t> pixels;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>((x / 3 + y * 7 + n) % 16));
            char name[32];
            std::snprintf(name, sizeof name, "I%04d.BMP", n);
            tools::writeFile(dir / name, tools::bmp4(width, height, pixels, tools::vgaPalette()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pictures : %s\n", e.what());
        return 1;
    }
    return 0;
}
