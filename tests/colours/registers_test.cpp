// The register a colour takes, against the tests' own L*a*b*: exact first, then the nearest by ΔE.
#include "colours/registers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "colours/lab.h"
#include "oracle.h"

namespace {

using colourtest::distance;
using rt::Rgb6;

// A colour a register holds takes it (the lowest of two that hold it); any
// other the register of least ΔE, which is not the one of least RGB distance.
TEST(Registers, ExactFirstThenTheNearestByDeltaE)
{
    rt::Palette palette = rt::standardPalette();
    palette[13] = palette[14] = {63, 32, 0};
    colours::Registers registers(palette);
    EXPECT_EQ(registers.exact({63, 32, 0}), 13);
    EXPECT_EQ(registers.nearest(Rgb6{63, 32, 0}), 13);
    EXPECT_EQ(registers.exact({63, 33, 0}), -1);

    int rgbDisagrees = 0;
    for (int key = 0; key < 1 << 18; key += 37) {
        const Rgb6 c = colours::colourOfKey(static_cast<std::uint32_t>(key));
        double best = 1e9;
        int rgbBest = 0, rgbDistance = 1 << 30;
        for (int i = 0; i < 16; ++i) {
            best = std::min(best, distance(c, palette[i]));
            const auto& p = palette[i];
            const int d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
            if (d < rgbDistance) rgbDistance = d, rgbBest = i;
        }
        const int chosen = registers.nearest(c);
        ASSERT_NEAR(distance(c, palette[chosen]), best, 1e-3) << key;
        if (distance(c, palette[rgbBest]) > best + 1) ++rgbDisagrees;
    }
    EXPECT_GT(rgbDisagrees, 0);
}

}  // namespace
