// The viewer's drawing against a reference kept here, written as the drawing
// is defined: counters in single-precision reals, each byte taken in turn and
// split by MOD and integer division, one PSET a pixel, pass after pass from the
// bottom row up, pixels off the screen not drawn. Over many sizes and after
// the keys that change the drawn width and the bottom row.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "harness.h"

namespace {

// The pixels one drawing sets, the last write of each.
std::map<std::pair<int, int>, int> referenceDrawing(const std::vector<std::uint8_t>& bytes, float largeurVue,
                                                    float hauteurVue)
{
    std::map<std::pair<int, int>, int> drawn;
    const auto pset = [&](float x, float y, long colour) {
        if (x >= 0 && y >= 0 && x < 640 && y < 480) drawn[{static_cast<int>(x), static_cast<int>(y)}] = static_cast<int>(colour);
    };
    const float taille = static_cast<float>(bytes.size());
    float indexOctet = 0;
    for (;;)
        for (float y = hauteurVue; y >= 0; y -= 1) {
            const float borne = largeurVue;
            for (float x = 0; x <= borne; x += 2) {
                indexOctet += 1;
                if (indexOctet > taille) return drawn;
                long v = bytes[static_cast<std::size_t>(indexOctet) - 1];
                pset(x + 1, y, v % 16);
                v = v / 16;
                pset(x, y, v % 16);
            }
        }
}

struct Keys {
    const char* script;
    int width, bottom;  // added to the starting drawn width and bottom row
};

TEST(ViewerReference, TheDrawingSetsThePixelsOfTheReferenceAtEverySizeAndAfterTheKeys)
{
    std::mt19937 random(12);
    const Keys keys[] = {{"", 0, 0}, {"{Right*3}", 3, 0}, {"{Left*2}", -2, 0}, {"{Down}{Right*4}", 0, 4},
                         {"{Down}{Left}", 0, -1}};
    std::vector<std::pair<int, int>> sizes;
    for (int width = 1; width <= 40; ++width)
        for (int height : {1, 2, 7, 480}) sizes.emplace_back(width, height);
    for (int width : {255, 256, 639, 640})
        for (int height : {1, 2, 7}) sizes.emplace_back(width, height);

    for (const auto& [width, height] : sizes) {
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 16);
        const auto file = tools::bmp4(width, height, pixels, tools::vgaPalette());
        tools::writeFile(dir.path() / "SPRITES" / "IMAGE.BMP", file);
        const std::vector<std::uint8_t> rows(file.begin() + 118, file.end());
        for (const auto& k : keys) {
            if (width + k.width < 0 || height - 1 + k.bottom < 0) continue;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + k.script);
            auto r = harness::run(dir.path(), std::string("2image{Enter}") + k.script);
            ASSERT_EQ(r->status, 3) << r->errors;
            const auto drawn = referenceDrawing(rows, static_cast<float>(width + k.width),
                                                static_cast<float>(height - 1 + k.bottom));
            for (const auto& [at, colour] : drawn)
                ASSERT_EQ(r->pixel(at.first, at.second), colour) << at.first << "," << at.second;
        }
    }
}

}  // namespace
