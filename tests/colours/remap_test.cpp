// Pictures remapped onto registers, with either dither or none, against the tests' own L*a*b*.
#include "colours/remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "colours/registers.h"
#include "delta_e.h"
#include "oracle.h"
#include "outside_writers.h"
#include "temp_folder.h"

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

// Pictures ImageMagick draws, in six bits as a picture's colours reach the
// registers: its P6 PPM read here, its opaque pixels all.
colours::Pixels drawn(const std::string& drawing, long width, long height)
{
    TempFolder folder;
    const auto file = folder.path() / "drawn.ppm";
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " " + drawing +
                                " -depth 8 PPM:'" + file.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error(command);
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    long w = 0, h = 0, top = 0;
    in >> magic >> w >> h >> top;
    in.get();
    if (magic != "P6" || w != width || h != height || top != 255) throw std::runtime_error("not a P6 PPM: " + command);
    return pixelsOf(width, height, [&](long, long) {
        char rgb[3];
        in.read(rgb, 3);
        const auto six = [](char v) { return static_cast<std::uint8_t>(static_cast<unsigned char>(v) >> 2); };
        return Rgb6{six(rgb[0]), six(rgb[1]), six(rgb[2])};
    });
}

// A palette made for other pictures beside these: reds for an orb, a dark
// brown and a skin, and far from them a magenta, a green, a yellow, navies.
rt::Palette farPalette()
{
    return {{{13, 11, 21}, {8, 12, 24}, {22, 10, 18}, {24, 12, 4}, {31, 9, 14}, {36, 8, 12}, {40, 12, 8}, {43, 8, 9},
             {50, 7, 7}, {55, 18, 18}, {63, 0, 63}, {61, 30, 30}, {0, 48, 0}, {56, 40, 32}, {63, 36, 36}, {63, 52, 0}}};
}

// Where a pixel of `colour` may show `index`: the nearest register, or one
// that encloses the colour with others, by the tests' own L*a*b*: it lies no
// more than 40 ΔE farther from the colour than the nearest does, and no
// register stands between it and the colour (none inside the sphere whose
// diameter joins them, where the angle they make would be obtuse). A colour
// less than a just noticeable difference (2.3 ΔE) from its nearest register
// shows that one alone. A ΔE of slack on every bound, for the program's
// single precision.
bool encloses(const rt::Palette& palette, Rgb6 colour, int index)
{
    double nearest = 1e9;
    for (const Rgb6 p : palette) nearest = std::min(nearest, colourtest::distance(colour, p));
    const Rgb6 q = palette[static_cast<std::size_t>(index)];
    const double away = colourtest::distance(colour, q);
    if (away <= nearest + 0.01) return true;
    if (nearest < 2.2 || away > nearest + 40 + 1) return false;
    for (const Rgb6 p : palette) {
        const double toColour = colourtest::distance(colour, p), toRegister = colourtest::distance(p, q);
        if (toRegister > 0 && toColour * toColour + toRegister * toRegister < away * away - 1) return false;
    }
    return true;
}

struct Drawing {
    const char* name;
    const char* drawing;
    long width, height;
};

// The palette `sprite12 palette --keep 0=#000000` chose for the apple below:
// its ramp of reds to yellows, an olive and a green for its leaf and stalk.
rt::Palette applePalette()
{
    return {{{0, 0, 0}, {22, 14, 6}, {48, 13, 5}, {49, 16, 7}, {27, 31, 14}, {50, 20, 10}, {11, 34, 14}, {39, 31, 16},
             {52, 25, 14}, {53, 29, 17}, {55, 33, 20}, {55, 35, 21}, {57, 40, 25}, {59, 45, 29}, {60, 50, 32}, {62, 55, 36}}};
}

// Flat areas of a trunk, a cheek, a red, a sky and a grey; a red orb with a
// highlight and a shadow; a gradient and a radial ramp; an apple shaded from
// its highlight, with a leaf and a stalk, whose ordered dither once put
// specks of the stalk's olive in its flesh.
const Drawing kDrawings[] = {
    {"flats", "xc:'#8B5A2B' -fill '#E0A080' -draw 'rectangle 24,0 47,23' -fill '#C81E1E' -draw 'rectangle 48,0 71,23' "
              "-fill '#5070C0' -draw 'rectangle 0,24 35,47' -fill '#8C8C8C' -draw 'rectangle 36,24 71,47'", 72, 48},
    {"orb", "xc:'#203060' -fill '#C81E1E' -draw 'circle 32,32 32,4' -fill '#FF9090' -draw 'circle 24,22 24,16' "
            "-fill '#801010' -draw 'ellipse 38,44 14,6 0,360'", 64, 64},
    {"gradient", "gradient:'#102040-#F0C020'", 48, 64},
    {"radial", "radial-gradient:'#FFB0B0-#B01010'", 48, 48},
    {"apple", "radial-gradient:'#FFF0A0-#C03010' \\( -size 48x48 xc:black -fill white -draw 'circle 24,26 24,5' \\) "
              "-alpha off -compose CopyOpacity -composite \\( -size 48x48 xc:none -fill '#2E8B3A' -draw 'ellipse 30,6 9,4 0,360' "
              "-fill '#5A3A1A' -draw 'rectangle 23,2 25,10' \\) -compose Over -composite -background black -flatten", 48, 48},
};

// Every pixel, in flat areas and gradients alike, takes a register that
// encloses its own colour, whatever error the diffusion brings: no far
// colour anywhere, as with the error of a red orb's edge that once put
// magenta inside it, or yellow specks in a trunk.
TEST(Remap, EveryPixelTakesARegisterEnclosingItsOwnColour)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    for (const rt::Palette& palette : {farPalette(), rt::standardPalette(), applePalette()})
        for (const Drawing& d : kDrawings) {
            const auto pixels = drawn(d.drawing, d.width, d.height);
            for (const Dither dither : {Dither::ordered, Dither::diffusion}) {
                SCOPED_TRACE(std::string(d.name) + (dither == Dither::ordered ? " ordered" : " diffusion"));
                colours::Registers registers(palette);
                const auto out = colours::remap(pixels, registers, dither);
                for (long i = 0; i < d.width * d.height; ++i) {
                    const Rgb6 c = pixels.colours[static_cast<std::size_t>(i)];
                    const int index = out.indices[static_cast<std::size_t>(i)];
                    ASSERT_TRUE(encloses(palette, c, index))
                        << "(" << i % d.width << ", " << i / d.width << ") of " << int(c.r) << "," << int(c.g) << ","
                        << int(c.b) << " took " << index;
                }
            }
        }
}

// The mean light of a flat area against its colour: each dither comes at
// least as near to it as the nearest register alone, and where the registers
// around it enclose it, near it; the far registers of the palette never show.
TEST(Remap, FlatAreasKeepTheirColourWithTheirNeighboursAlone)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    struct Flat {
        const char* colour;
        double within;  // the ΔE of the area's mean from its colour, at most
    };
    // A cheek near its skin; an orb's reds among reds; a trunk's brown, 18
    // ΔE from the dark brown, lighter and yellower than any mix of dark
    // brown, red and skin can be, which a yellow's specks would reach.
    const Flat flats[] = {{"#E0A080", 3}, {"#C81E1E", 2}, {"#B02828", 2}, {"#8B5A2B", 14}};
    const rt::Palette palette = farPalette();
    const std::set<int> far{0, 1, 10, 12, 15};
    for (const Flat& flat : flats) {
        const auto pixels = drawn(std::string("xc:'") + flat.colour + "'", 32, 32);
        const Rgb6 c = pixels.colours[0];
        double nearest = 1e9;
        for (const Rgb6 p : palette) nearest = std::min(nearest, colourtest::distance(c, p));
        for (const Dither dither : {Dither::ordered, Dither::diffusion}) {
            SCOPED_TRACE(std::string(flat.colour) + (dither == Dither::ordered ? " ordered" : " diffusion"));
            colours::Registers registers(palette);
            const auto out = colours::remap(pixels, registers, dither);
            double light[3] = {};
            for (const auto index : out.indices) {
                EXPECT_EQ(far.count(index), 0u) << index;
                const Rgb6 r = palette[index];
                const int rs[3] = {r.r, r.g, r.b};
                for (int k = 0; k < 3; ++k) light[k] += deltae::linear(deltae::shown(rs[k])) / (32 * 32);
            }
            const double mean = deltae::distance(deltae::labOfLight(light[0], light[1], light[2]), colourtest::oracle(c));
            EXPECT_LE(mean, nearest + 0.5) << mean << " / " << nearest;
            EXPECT_LE(mean, flat.within) << mean << " / " << nearest;
        }
    }
}

// Gradients ImageMagick draws, within what the registers around them reach:
// the light of each 8x8 block, as the eye averages it from afar, stays near
// the picture's own under both dithers, much nearer than the nearest
// registers alone come.
TEST(Remap, GradientsKeepTheirMeanColourBlockByBlock)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    struct Gradient {
        const char* drawing;
        rt::Palette palette;
        double within;  // the mean ΔE of the blocks at most
    };
    const Gradient gradients[] = {
        {"-size 16x128 gradient:'#B01010-#FF9090' -rotate 90", farPalette(), 1.5},
        {"-size 16x128 gradient:'#202020-#F0F0F0' -rotate 90", rt::standardPalette(), 1.5},
        // The standard colours are far from its blues: the registers around them come nearer, not near.
        {"-size 16x128 gradient:'#2040A0-#A0C0F0' -rotate 90", rt::standardPalette(), 12},
    };
    for (const Gradient& g : gradients) {
        const auto pixels = drawn(g.drawing, 128, 16);
        const auto blockError = [&](const std::vector<std::uint8_t>& indices) {
            double sum = 0;
            int blocks = 0;
            for (long by = 0; by < 16; by += 8)
                for (long bx = 0; bx < 128; bx += 8) {
                    double want[3] = {}, got[3] = {};
                    for (long y = by; y < by + 8; ++y)
                        for (long x = bx; x < bx + 8; ++x) {
                            const Rgb6 c = pixels.colours[static_cast<std::size_t>(y * 128 + x)];
                            const Rgb6 r = g.palette[indices[static_cast<std::size_t>(y * 128 + x)]];
                            const int cs[3] = {c.r, c.g, c.b}, rs[3] = {r.r, r.g, r.b};
                            for (int k = 0; k < 3; ++k) {
                                want[k] += deltae::linear(deltae::shown(cs[k])) / 64;
                                got[k] += deltae::linear(deltae::shown(rs[k])) / 64;
                            }
                        }
                    sum += deltae::distance(deltae::labOfLight(want[0], want[1], want[2]), deltae::labOfLight(got[0], got[1], got[2]));
                    ++blocks;
                }
            return sum / blocks;
        };
        colours::Registers registers(g.palette);
        const double none = blockError(colours::remap(pixels, registers, Dither::none).indices);
        for (const Dither dither : {Dither::ordered, Dither::diffusion}) {
            SCOPED_TRACE(std::string(g.drawing) + (dither == Dither::ordered ? " ordered" : " diffusion"));
            const double error = blockError(colours::remap(pixels, registers, dither).indices);
            EXPECT_LE(error, g.within) << error << " / " << none;
            EXPECT_LT(error, 0.5 * none) << error << " / " << none;
        }
    }
}

}  // namespace
