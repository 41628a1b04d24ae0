// The perceptual distance: L*a*b* coordinates of reference colours, and ΔE.
#include "colours/lab.h"

#include <gtest/gtest.h>

namespace {

using rt::Rgb6;

TEST(Lab, ReferenceColoursHaveTheirPublishedCoordinates)
{
    struct Case {
        Rgb6 colour;
        float l, a, b;
    };
    // sRGB white, red, green and blue, D65.
    const Case cases[] = {{{63, 63, 63}, 100.0f, 0.0f, 0.0f},
                          {{63, 0, 0}, 53.24f, 80.09f, 67.20f},
                          {{0, 63, 0}, 87.73f, -86.18f, 83.18f},
                          {{0, 0, 63}, 32.30f, 79.19f, -107.86f},
                          {{0, 0, 0}, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const colours::Lab lab = colours::labOf(c.colour);
        EXPECT_NEAR(lab.l, c.l, 0.05) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
        EXPECT_NEAR(lab.a, c.a, 0.05);
        EXPECT_NEAR(lab.b, c.b, 0.05);
    }
    EXPECT_NEAR(colours::deltaE(colours::labOf(Rgb6{0, 0, 0}), colours::labOf(Rgb6{63, 63, 63})), 100.0, 0.01);
}

}  // namespace
