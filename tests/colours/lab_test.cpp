// The perceptual distance: L*a*b* coordinates of reference colours, ΔE, and
// CIEDE2000 against Sharma, Wu and Dalal's published pairs; the DAC's levels
// of 8-bit colours and which of them count as exactly a level.
#include "colours/lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

#include "delta_e.h"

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
    EXPECT_NEAR(std::sqrt(colours::squaredDistance(colours::labOf(Rgb6{0, 0, 0}), colours::labOf(Rgb6{63, 63, 63}))), 100.0, 0.01);
}

// Sharma, Wu and Dalal (2005), table 1: L*a*b* pairs and their CIEDE2000,
// four decimals. The tests' own formula (the scorer's) gives them all; the
// program's, in single precision, to a thousandth.
struct SharmaPair {
    double l1, a1, b1, l2, a2, b2, difference;
};
const SharmaPair kSharma[] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425}, {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412}, {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000}, {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},     {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},   {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},   {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},   {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},   {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492}, {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030}, {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},     {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},     {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644}, {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},   {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373}, {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},   {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},   {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

TEST(Lab, Ciede2000GivesSharmasPublishedPairsBothWays)
{
    for (std::size_t i = 0; i < std::size(kSharma); ++i) {
        const SharmaPair& pair = kSharma[i];
        // Pairs 9 to 15 straddle the hue's turn at 180 degrees, where the formula
        // jumps: single precision may land on either side of the jump.
        const double tolerance = i >= 8 && i <= 14 ? 0.07 : 1e-3;
        const deltae::Lab p{pair.l1, pair.a1, pair.b1}, q{pair.l2, pair.a2, pair.b2};
        EXPECT_NEAR(deltae::ciede2000(p, q), pair.difference, 0.5e-4) << pair.l1 << " " << pair.a1 << " " << pair.b1;
        EXPECT_NEAR(deltae::ciede2000(q, p), pair.difference, 0.5e-4) << pair.l1 << " " << pair.a1 << " " << pair.b1;
        const colours::Lab pf{static_cast<float>(p.l), static_cast<float>(p.a), static_cast<float>(p.b)};
        const colours::Lab qf{static_cast<float>(q.l), static_cast<float>(q.a), static_cast<float>(q.b)};
        EXPECT_NEAR(colours::difference(pf, qf), pair.difference, tolerance) << i;
        EXPECT_NEAR(colours::difference(qf, pf), pair.difference, tolerance) << i;
    }
    // And on colours of the screen, where the builder and the mapping use it.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const Rgb6 p{static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64)};
        const Rgb6 q{static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64)};
        const double expected = deltae::ciede2000(deltae::labOf6(p.r, p.g, p.b), deltae::labOf6(q.r, q.g, q.b));
        ASSERT_NEAR(colours::difference(colours::labOf(p), colours::labOf(q)), expected, 2e-3 + 1e-4 * expected) << i;
    }
}

// Each component goes to round(v × 63 / 255); a level written as the screen
// shows it (rt::to8bit) comes back as itself by that rule and by v ÷ 4, the
// interactive program's; a colour is exactly a level less than one level
// away from it, which both rules give.
TEST(Lab, EightBitColoursGoToTheNearestLevelAndWrittenLevelsComeBack)
{
    int differ = 0;
    for (int v = 0; v < 256; ++v) {
        const auto c = static_cast<std::uint8_t>(v);
        const formats::Rgba colour{c, c, c, 255};
        const int nearest = static_cast<int>(std::lround(v * 63.0 / 255.0));
        EXPECT_EQ(colours::sixBits(colour).r, nearest) << v;
        // No nearer level exists in 8 bits either.
        for (int level = 0; level < 64; ++level) EXPECT_LE(std::abs(v * 63.0 - nearest * 255.0), std::abs(v * 63.0 - level * 255.0)) << v;
        EXPECT_EQ(colours::tableBits(colour).r, v >> 2) << v;
        differ += nearest != v >> 2;
    }
    EXPECT_EQ(differ, 42);
    for (int level = 0; level < 64; ++level) {
        const std::uint8_t shown = rt::to8bit(static_cast<std::uint8_t>(level));
        const formats::Rgba colour{shown, shown, shown, 255};
        EXPECT_EQ(colours::sixBits(colour).g, level);
        EXPECT_EQ(colours::tableBits(colour).g, level);
    }
    struct Case {
        formats::Rgba colour;
        Rgb6 level;
        bool on;
    };
    const Case cases[] = {
        {{252, 0, 255, 255}, {63, 0, 63}, true},   // L × 4, read as v ÷ 4
        {{252, 0, 255, 255}, {62, 0, 63}, true},   // and rounded
        {{255, 4, 8, 255}, {63, 1, 2}, true},      // rt::to8bit
        {{130, 130, 130, 255}, {32, 32, 32}, true},
        {{131, 131, 131, 255}, {33, 33, 33}, true},   // 32.4: the level above
        {{131, 131, 131, 255}, {31, 31, 31}, false},  // two levels off
        {{131, 131, 131, 255}, {34, 34, 34}, false},
        {{251, 0, 0, 255}, {61, 0, 0}, false},        // 62.0: not the level below 62
        {{2, 0, 0, 255}, {1, 0, 0}, true},
        {{2, 0, 0, 255}, {2, 0, 0}, false},
        {{255, 0, 0, 255}, {62, 0, 0}, false},        // exactly 63
        {{128, 0, 0, 255}, {32, 1, 0}, false},        // one component off
    };
    for (const Case& c : cases)
        EXPECT_EQ(colours::onLevel(c.colour, c.level), c.on) << int(c.colour.red) << " " << int(c.level.r);
}

}  // namespace
