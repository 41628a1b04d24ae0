// The tests of the export and of the sprite viewer on what it wrote: a standard folder, a bitmap
// in it to export, and the files the export writes beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "harness.h"
#include "layout.h"

namespace imagestest {

class Export : public harness::ProgramTest {
protected:
    // SPRITES/IMAGE.BMP, with colour 0 where (x + y) % 5 == 0.
    std::vector<std::uint8_t> bitmap(int width, int height)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : (x * 7 + y) % 15 + 1);
        tools::writeFile(dir.path() / "SPRITES" / "IMAGE.BMP", tools::bmp4(width, height, pixels, tools::vgaPalette()));
        return pixels;
    }
    std::vector<std::uint8_t> file(const char* name) const { return layout::readBytes(dir.path() / "SPRITES" / name); }
};

}  // namespace imagestest
