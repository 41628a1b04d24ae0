// What the tests of --dither share, in convert and render alike: their suite, and the grey ramp
// they measure the dithers on.
#pragma once

#include <algorithm>
#include <vector>

#include "command_test.h"
#include "outside_writers.h"

namespace dithertest {

class Dither : public fixtures::CommandTest {};

// A grey ramp, black to white over 128 pixels, 16 rows.
inline std::vector<outside::Rgba8> ramp(int width, int height, int shift = 0)
{
    std::vector<outside::Rgba8> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(std::clamp((x + shift) * 255 / 127, 0, 255));
            pixels.push_back({v, v, v, 255});
        }
    return pixels;
}

}  // namespace dithertest
