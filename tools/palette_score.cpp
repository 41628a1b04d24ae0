// What a palette costs pictures: CIEDE2000 (tests/common/delta_e.h, from
// Sharma, Wu and Dalal) between each opaque pixel of a picture and the same
// pixel as shown, over pairs of PNGs; the mean and the 95th percentile of
// all the pairs' pixels together, and their count. The shown colours are
// put on the DAC's nearest levels, round(v × 63 / 255), as a game's
// registers would take them, and measured as the DAC shows a level, L × 255
// / 63: whatever tool wrote them, 8 bits written as L × 4 or L × 4 + L ÷ 16
// score alike.
//   palette_score PICTURE SHOWN [PICTURE SHOWN]...

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "delta_e.h"

namespace {

struct Image {
    unsigned width = 0, height = 0;
    std::vector<png_byte> rgba;
};

bool read(const char* file, Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file)) return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = png.width, image.height = png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

double onLevel(int v) { return static_cast<double>(std::lround(v * 63.0 / 255.0)) * 255.0 / 63.0; }

}  // namespace

int main(int argc, char** argv)
{
    const int first = 1;
    if (argc - first < 2 || (argc - first) % 2 != 0) {
        std::fprintf(stderr, "usage : %s IMAGE AFFICHEE [IMAGE AFFICHEE]...\n", argv[0]);
        return 2;
    }
    std::vector<double> differences;
    for (int i = first; i < argc; i += 2) {
        Image picture, shown;
        if (!read(argv[i], picture) || !read(argv[i + 1], shown)) {
            std::fprintf(stderr, "palette_score : %s ou %s illisible\n", argv[i], argv[i + 1]);
            return 1;
        }
        if (picture.width != shown.width || picture.height != shown.height) {
            std::fprintf(stderr, "palette_score : %s et %s n'ont pas la même taille\n", argv[i], argv[i + 1]);
            return 1;
        }
        for (std::size_t p = 0; p < picture.rgba.size(); p += 4) {
            if (picture.rgba[p + 3] < 128) continue;
            const png_byte* s = &shown.rgba[p];
            differences.push_back(deltae::ciede2000(deltae::labOf8(picture.rgba[p], picture.rgba[p + 1], picture.rgba[p + 2]),
                                                    deltae::labOf8(onLevel(s[0]), onLevel(s[1]), onLevel(s[2]))));
        }
    }
    if (differences.empty()) {
        std::printf("0.000 0.000 0\n");
        return 0;
    }
    double sum = 0;
    for (const double d : differences) sum += d;
    // The nearest rank: the smallest difference that 95% of the pixels do not exceed.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(differences.size()))) - 1;
    std::nth_element(differences.begin(), differences.begin() + static_cast<long>(rank), differences.end());
    std::printf("%.3f %.3f %zu\n", sum / static_cast<double>(differences.size()), differences[rank], differences.size());
    return 0;
}
