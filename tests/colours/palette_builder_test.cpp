// The palette builder against the tests' own L*a*b*: few colours exactly, a rare far colour kept, many
// colours at a lower error than the standard ones.
#include "colours/palette_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "colours/lab.h"
#include "oracle.h"

namespace {

using colourtest::difference;
using colourtest::distance;
using colourtest::oracle;
using rt::Rgb6;

std::array<bool, 16> allFree()
{
    std::array<bool, 16> free{};
    free.fill(true);
    return free;
}

colours::Histogram histogramOf(const std::vector<std::pair<Rgb6, std::uint32_t>>& colours)
{
    colours::Histogram histogram;
    for (const auto& [colour, pixels] : colours) histogram.add(colour, pixels);
    return histogram;
}

// Nine colours into 16 free registers: those nine, darkest first, the other
// registers as they were; a colour a kept register holds takes no free one.
TEST(PaletteBuilder, FewColoursAreTheRegistersExactlyDarkestFirst)
{
    const std::vector<Rgb6> nine{{63, 0, 0}, {0, 0, 0}, {10, 40, 20}, {63, 63, 63}, {30, 30, 30},
                                 {0, 0, 40}, {50, 50, 0}, {20, 0, 20}, {5, 60, 60}};
    std::vector<std::pair<Rgb6, std::uint32_t>> counted;
    for (std::size_t i = 0; i < nine.size(); ++i) counted.emplace_back(nine[i], static_cast<std::uint32_t>(1 + i * 7));
    const rt::Palette start = rt::standardPalette();
    const rt::Palette chosen = colours::choosePalette(histogramOf(counted), start, allFree());
    std::vector<Rgb6> first(chosen.begin(), chosen.begin() + 9);
    for (const Rgb6 c : nine) EXPECT_NE(std::find(first.begin(), first.end(), c), first.end());
    for (int i = 1; i < 9; ++i) EXPECT_LE(oracle(chosen[i - 1]).l, oracle(chosen[i]).l) << i;
    for (int i = 9; i < 16; ++i) EXPECT_EQ(chosen[i], start[i]) << i;

    // Register 0 kept black, 15 kept white: 16 colours of which two are theirs fit 14 free registers.
    std::array<bool, 16> free = allFree();
    free[0] = free[15] = false;
    counted.clear();
    for (int i = 0; i < 14; ++i) counted.emplace_back(Rgb6{static_cast<std::uint8_t>(4 * i), 20, static_cast<std::uint8_t>(60 - 4 * i)}, 3);
    counted.emplace_back(Rgb6{0, 0, 0}, 50);
    counted.emplace_back(Rgb6{63, 63, 63}, 50);
    const rt::Palette kept = colours::choosePalette(histogramOf(counted), start, free);
    EXPECT_EQ(kept[0], start[0]);
    EXPECT_EQ(kept[15], start[15]);
    std::set<std::uint32_t> registers;
    for (const Rgb6 c : kept) registers.insert(colours::keyOf(c));
    for (const auto& [colour, pixels] : counted) EXPECT_TRUE(registers.count(colours::keyOf(colour))) << int(colour.r);
}

// Twelve base colours with two shades each, 200 pixels a colour, and a
// colour far from all of them: 37 colours for 16 registers. Of 4 pixels, the
// far colour costs the picture less merged than a register taken from the
// shades; of 400, it keeps its own. Either way every base keeps a register
// within its shades.
TEST(PaletteBuilder, ARareFarColourKeepsARegisterOnlyWhenMergingItCostsMore)
{
    const Rgb6 bases[] = {{8, 8, 8},   {56, 8, 8},  {8, 56, 8},  {8, 8, 56},  {56, 56, 8},  {30, 30, 30},
                          {50, 30, 10}, {10, 30, 50}, {56, 56, 56}, {20, 40, 20}, {40, 20, 40}, {8, 30, 30}};
    const Rgb6 rare{63, 0, 63};
    for (const auto& [pixels, kept] : {std::pair{4u, false}, std::pair{400u, true}}) {
        std::vector<std::pair<Rgb6, std::uint32_t>> counted;
        for (const Rgb6 b : bases)
            for (const int shade : {-2, 0, 2})
                counted.emplace_back(Rgb6{static_cast<std::uint8_t>(b.r + shade), static_cast<std::uint8_t>(b.g + shade),
                                          static_cast<std::uint8_t>(b.b + shade)}, 200);
        for (const auto& [colour, count] : counted) ASSERT_GT(distance(colour, rare), 25);
        counted.emplace_back(rare, pixels);
        const rt::Palette chosen = colours::choosePalette(histogramOf(counted), rt::standardPalette(), allFree());
        EXPECT_EQ(std::find(chosen.begin(), chosen.end(), rare) != chosen.end(), kept) << pixels;
        for (const Rgb6 b : bases) {
            double nearest = 1e9;
            for (const Rgb6 c : chosen) nearest = std::min(nearest, difference(b, c));
            EXPECT_LT(nearest, 5) << pixels << ": " << int(b.r) << "," << int(b.g) << "," << int(b.b);
        }
    }
}

// Many colours: every register used once, and a mean CIEDE2000 far below
// that of the standard colours.
TEST(PaletteBuilder, ManyColoursUseEveryRegisterAndLowerTheError)
{
    std::vector<std::pair<Rgb6, std::uint32_t>> counted;
    for (int r = 0; r < 64; r += 9)
        for (int g = 0; g < 64; g += 7)
            for (int b = 0; b < 64; b += 11)
                counted.emplace_back(Rgb6{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)},
                                     static_cast<std::uint32_t>(1 + (r + g + b) % 5));
    const rt::Palette chosen = colours::choosePalette(histogramOf(counted), rt::standardPalette(), allFree());
    std::set<std::uint32_t> distinct;
    for (const Rgb6 c : chosen) distinct.insert(colours::keyOf(c));
    EXPECT_EQ(distinct.size(), 16u);
    const auto meanError = [&](const rt::Palette& palette) {
        double sum = 0, pixels = 0;
        for (const auto& [colour, count] : counted) {
            double best = 1e9;
            for (const Rgb6 c : palette) best = std::min(best, difference(colour, c));
            sum += best * count, pixels += count;
        }
        return sum / pixels;
    };
    EXPECT_LT(meanError(chosen), 0.8 * meanError(rt::standardPalette()));
}

}  // namespace
