// Writes the pictures tools/bench.sh converts: COUNT bitmaps of WIDTH x
// HEIGHT in DIR, each with pixels of its own. By default 4-bit bitmaps of the
// standard colours; with "art", 24-bit pixel art (twelve base colours in
// blocks, each pixel one of three shades, a few pixels of a rare colour);
// with "many", 24-bit waves with noise, thousands of colours a picture.

#include "bmp_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

uint8_t clamped(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

std::vector<uint8_t> picture(const std::string& kind, int n, int width, int height) {
    if (kind.empty()) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>((x / 3 + y * 7 + n) % 16));
        return tools::bmp4(width, height, pixels, tools::vgaPalette());
    }
    std::mt19937 random(static_cast<unsigned>(n + 1));
    std::vector<tools::Bgr> bases;
    for (int i = 0; i < 12; ++i)
        bases.push_back({static_cast<uint8_t>(random() % 256), static_cast<uint8_t>(random() % 256),
                         static_cast<uint8_t>(random() % 256)});
    std::vector<tools::Bgr> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (kind == "many") {
                const auto noise = [&] { return static_cast<int>(random() % 31) - 15; };
                pixels.push_back({clamped(128 + static_cast<int>(100 * std::sin((x + y) / 9.0)) + noise()),
                                  clamped(128 + static_cast<int>(100 * std::cos(y / 5.0 + n)) + noise()),
                                  clamped(128 + static_cast<int>(100 * std::sin(x / 7.0 + n)) + noise())});
                continue;
            }
            const tools::Bgr b = bases[static_cast<size_t>((x / 6 + y / 4 * 5) % 12)];
            const int shade = (static_cast<int>(random() % 3) - 1) * 6;
            pixels.push_back({clamped(b.b + shade), clamped(b.g + shade), clamped(b.r + shade)});
        }
    if (kind == "art")
        for (int i = 0; i < 4; ++i) pixels[static_cast<size_t>(height / 2 * width + width / 2 + i)] = {255, 0, 255};
    return tools::bmp24(width, height, pixels);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 6 ? argv[5] : "";
    if ((argc != 5 && argc != 6) || (!kind.empty() && kind != "art" && kind != "many")) {
        std::fprintf(stderr, "usage : %s DOSSIER NOMBRE LARGEUR HAUTEUR [art|many]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    try {
        std::filesystem::create_directories(dir);
        for (int n = 0; n < count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "I%04d.BMP", n);
            tools::writeFile(dir / name, picture(kind, n, width, height));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pictures : %s\n", e.what());
        return 1;
    }
    return 0;
}
