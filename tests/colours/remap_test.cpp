// Pictures remapped onto registers, with either dither or none, against the tests' own L*a*b*.
#include "colours/remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "colours/registers.h"
#include "delta_e.h"

namespace {

using colours::Dither;
using rt::Rgb6;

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
