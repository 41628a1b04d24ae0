// The colours layer against the tests' own L*a*b*: the distance, the nearest
// register, the palette builder and both dithers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "colours/lab.h"
#include "colours/palette_builder.h"
#include "colours/registers.h"
#include "colours/remap.h"
#include "delta_e.h"

namespace {

using colours::Dither;
using rt::Rgb6;

deltae::Lab oracle(Rgb6 c) { return deltae::labOf6(c.r, c.g, c.b); }

double distance(Rgb6 p, Rgb6 q) { return deltae::distance(oracle(p), oracle(q)); }

std::array<bool, 16> allFree()
{
    std::array<bool, 16> free{};
    free.fill(true);
    return free;
}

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

// Twelve base colours with two shades each, and four pixels of a colour far
// from all of them: 37 colours for 16 registers, and the rare one keeps its own.
TEST(PaletteBuilder, ARareFarColourKeepsARegisterOfItsOwn)
{
    std::vector<std::pair<Rgb6, std::uint32_t>> counted;
    const Rgb6 bases[] = {{8, 8, 8},   {56, 8, 8},  {8, 56, 8},  {8, 8, 56},  {56, 56, 8},  {30, 30, 30},
                          {50, 30, 10}, {10, 30, 50}, {56, 56, 56}, {20, 40, 20}, {40, 20, 40}, {8, 30, 30}};
    for (const Rgb6 b : bases)
        for (const int shade : {-2, 0, 2})
            counted.emplace_back(Rgb6{static_cast<std::uint8_t>(b.r + shade), static_cast<std::uint8_t>(b.g + shade),
                                      static_cast<std::uint8_t>(b.b + shade)}, 200);
    const Rgb6 rare{63, 0, 63};
    counted.emplace_back(rare, 4);
    for (const auto& [colour, pixels] : counted) {
        if (colour != rare) {
            ASSERT_GT(distance(colour, rare), 25);
        }
    }
    const rt::Palette chosen = colours::choosePalette(histogramOf(counted), rt::standardPalette(), allFree());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), rare), chosen.end());
    // Every base keeps a register within its shades.
    for (const Rgb6 b : bases) {
        double nearest = 1e9;
        for (const Rgb6 c : chosen) nearest = std::min(nearest, distance(b, c));
        EXPECT_LT(nearest, 5) << int(b.r) << "," << int(b.g) << "," << int(b.b);
    }
}

// Many colours: every register used once, and a mean error far below that of
// the standard colours.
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
            for (const Rgb6 c : palette) best = std::min(best, distance(colour, c));
            sum += best * count, pixels += count;
        }
        return sum / pixels;
    };
    EXPECT_LT(meanError(chosen), 0.8 * meanError(rt::standardPalette()));
}

colours::Pixels pixelsOf(long width, long height, const std::function<Rgb6(long, long)>& colour)
{
    colours::Pixels pixels{width, height, {}, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height)), 0, 0};
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) pixels.colours.push_back(colour(x, y));
    return pixels;
}

// A grey ramp from black to white, 64 levels over 128 pixels.
Rgb6 ramp(long x, long) { return {static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(x / 2)}; }

TEST(Remap, ColoursTheRegistersHoldStayWhateverTheDither)
{
    const rt::Palette standard = rt::standardPalette();
    const auto pixels = pixelsOf(20, 9, [&](long x, long y) { return standard[static_cast<std::size_t>((x + 2 * y) % 16)]; });
    for (const Dither dither : {Dither::none, Dither::ordered, Dither::diffusion}) {
        colours::Registers registers(standard);
        const auto out = colours::remap(pixels, registers, dither);
        EXPECT_EQ(out.missing, 0);
        for (long y = 0; y < 9; ++y)
            for (long x = 0; x < 20; ++x) ASSERT_EQ(out.indices[static_cast<std::size_t>(y * 20 + x)], (x + 2 * y) % 16);
    }
    auto lacking = pixels;
    lacking.colours[3 * 20 + 7] = {63, 32, 0};
    lacking.colours[5 * 20 + 1] = {63, 32, 0};
    colours::Registers registers(standard);
    const auto out = colours::remap(lacking, registers, Dither::none);
    EXPECT_EQ(out.missing, 2);
    EXPECT_EQ(out.firstMissing, 3 * 20 + 7);
}

// The light of 8x8 blocks, averaged as the eye sees them from afar, against
// the picture's own: both dithers come closer than the nearest colours do.
TEST(Remap, BothDithersKeepTheColourOfAreasOnARamp)
{
    const long width = 128, height = 16;
    const auto pixels = pixelsOf(width, height, ramp);
    const auto blockError = [&](const std::vector<std::uint8_t>& indices, const rt::Palette& palette) {
        double sum = 0;
        int blocks = 0;
        for (long by = 0; by < height; by += 8)
            for (long bx = 0; bx < width; bx += 8) {
                double want[3] = {}, got[3] = {};
                for (long y = by; y < by + 8; ++y)
                    for (long x = bx; x < bx + 8; ++x) {
                        const Rgb6 c = pixels.colours[static_cast<std::size_t>(y * width + x)];
                        const Rgb6 r = palette[indices[static_cast<std::size_t>(y * width + x)]];
                        const int cs[3] = {c.r, c.g, c.b}, rs[3] = {r.r, r.g, r.b};
                        for (int k = 0; k < 3; ++k) {
                            want[k] += deltae::linear(deltae::shown(cs[k])) / 64;
                            got[k] += deltae::linear(deltae::shown(rs[k])) / 64;
                        }
                    }
                sum += deltae::distance(deltae::labOfLight(want[0], want[1], want[2]),
                                        deltae::labOfLight(got[0], got[1], got[2]));
                ++blocks;
            }
        return sum / blocks;
    };
    const rt::Palette standard = rt::standardPalette();
    colours::Registers registers(standard);
    const double none = blockError(colours::remap(pixels, registers, Dither::none).indices, standard);
    const double ordered = blockError(colours::remap(pixels, registers, Dither::ordered).indices, standard);
    const double diffusion = blockError(colours::remap(pixels, registers, Dither::diffusion).indices, standard);
    EXPECT_LT(ordered, 0.6 * none) << ordered << " / " << none;
    EXPECT_LT(diffusion, 0.6 * none) << diffusion << " / " << none;
}

// Three frames of 13x11 that hold the same ramp: both dithers give each frame
// the same registers, as when the frame is remapped alone.
TEST(Remap, EveryFrameOfASheetIsDitheredAlike)
{
    const long width = 13, height = 11;
    const auto frame = [](long x, long y) { return ramp(x % 13 * 9 + y, 0); };
    auto sheet = pixelsOf(3 * width, height, frame);
    sheet.frameWidth = width, sheet.frameHeight = height;
    const auto alone = pixelsOf(width, height, frame);
    for (const Dither dither : {Dither::ordered, Dither::diffusion}) {
        colours::Registers registers(rt::standardPalette());
        const auto one = colours::remap(alone, registers, dither).indices;
        const auto all = colours::remap(sheet, registers, dither).indices;
        for (long k = 0; k < 3; ++k)
            for (long y = 0; y < height; ++y)
                for (long x = 0; x < width; ++x)
                    ASSERT_EQ(all[static_cast<std::size_t>(y * 3 * width + k * width + x)],
                              one[static_cast<std::size_t>(y * width + x)])
                        << int(dither) << " frame " << k << " " << x << "," << y;
    }
}

// A transparent column between two ramps: no error crosses it, so each side
// is what it is alone, and the column stays 0.
TEST(Remap, NoErrorGoesIntoOrOutOfATransparentPixel)
{
    const long side = 20, height = 10;
    const auto left = [](long x, long y) { return ramp(x * 3 + y, 0); };
    const auto right = [](long x, long y) { return ramp(127 - x * 2 - y, 0); };
    auto both = pixelsOf(2 * side + 1, height, [&](long x, long y) {
        return x < side ? left(x, y) : x == side ? Rgb6{63, 0, 63} : right(x - side - 1, y);
    });
    for (long y = 0; y < height; ++y) both.clear[static_cast<std::size_t>(y * (2 * side + 1) + side)] = 1;
    colours::Registers registers(rt::standardPalette());
    const auto out = colours::remap(both, registers, Dither::diffusion).indices;
    const auto alone = [&](const std::function<Rgb6(long, long)>& colour) {
        return colours::remap(pixelsOf(side, height, colour), registers, Dither::diffusion).indices;
    };
    const auto l = alone(left), r = alone(right);
    for (long y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y * (2 * side + 1));
        EXPECT_EQ(out[row + side], 0);
        for (long x = 0; x < side; ++x) {
            ASSERT_EQ(out[row + x], l[static_cast<std::size_t>(y * side + x)]) << x << "," << y;
            // The right side runs in the other direction on odd rows from its own edge.
            ASSERT_EQ(out[row + side + 1 + x], r[static_cast<std::size_t>(y * side + x)]) << x << "," << y;
        }
    }
}

}  // namespace
