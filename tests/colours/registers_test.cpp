// The register a colour takes, against the tests' own L*a*b*: exact first, then the nearest by
// CIEDE2000; the level an 8-bit colour stands for.
#include "colours/registers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "colours/lab.h"
#include "oracle.h"

namespace {

using colourtest::difference;
using rt::Rgb6;

// A colour a register holds takes it (the lowest of two that hold it); any
// other the register of least CIEDE2000, which is not the one of least RGB distance.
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
            best = std::min(best, difference(c, palette[i]));
            const auto& p = palette[i];
            const int d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
            if (d < rgbDistance) rgbDistance = d, rgbBest = i;
        }
        const int chosen = registers.nearest(c);
        ASSERT_NEAR(difference(c, palette[chosen]), best, 1e-3) << key;
        if (difference(c, palette[rgbBest]) > best + 1) ++rgbDisagrees;
    }
    EXPECT_GT(rgbDisagrees, 0);
}

// An 8-bit colour exactly on a register by either reading takes that
// register's colour, the interactive program's v ÷ 4 first; any other goes to
// its nearest levels.
TEST(Registers, AnEightBitColourOnARegisterTakesItsColour)
{
    rt::Palette palette = rt::standardPalette();
    palette[1] = {63, 0, 63};   // written as 252, 0, 252 by an old palette: rounded, 62, 0, 62
    palette[2] = {62, 30, 2};
    palette[3] = {10, 10, 10};  // 43 is 10 by v ÷ 4, 11 rounded
    palette[4] = {11, 11, 11};
    palette[5] = {22, 0, 13};   // 87, 1, 52 is 21.5, 0.2, 12.9: 22 is the level above, where it shows nearest
    colours::Registers registers(palette);
    struct Case {
        formats::Rgba colour;
        Rgb6 level;
    };
    const Case cases[] = {
        {{252, 0, 252, 255}, {63, 0, 63}},     // v ÷ 4
        {{251, 122, 10, 255}, {62, 30, 2}},    // both readings alike
        {{251, 123, 11, 255}, {62, 30, 2}},    // v ÷ 4; rounded, 62, 30, 3
        {{252, 122, 8, 255}, {62, 30, 2}},     // red rounded (v ÷ 4: 63), green and blue either way
        {{43, 43, 43, 255}, {10, 10, 10}},     // both registers: v ÷ 4 first
        {{45, 45, 45, 255}, {11, 11, 11}},
        {{87, 1, 52, 255}, {22, 0, 13}},       // neither reading, but less than a level away
        {{201, 101, 51, 255}, {50, 25, 13}},   // on no register: its nearest levels
        {{0, 0, 0, 255}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rgb6 got = registers.levelOf(c.colour);
        EXPECT_EQ(colours::keyOf(got), colours::keyOf(c.level)) << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
}

}  // namespace
