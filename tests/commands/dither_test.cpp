// --dither and --transparent-colour in convert and render: the colour key
// whatever the index, the ordered pattern alike on every frame, and both
// dithers keeping the colour of areas, read back from the image arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "command_test.h"
#include "delta_e.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using outside::Rgb8;
using outside::Rgba8;

using fixtures::vga;

class Dither : public fixtures::CommandTest {};

// Magenta at index 5 of a table whose index 0 is blue, and in a true-colour
// picture without alpha: its pixels alone let the background through, with
// or without --transparent.
TEST_F(Dither, TheTransparentColourIsTransparentWhateverItsIndex)
{
    // Both outside writers are needed in this one test, so without either tool it is skipped
    // rather than failed.
    if (!outside::haveNetpbm() || !outside::haveImageMagick()) GTEST_SKIP() << "netpbm or ImageMagick missing";
    std::vector<Rgb8> table;
    for (int i = 0; i < 16; ++i) table.push_back({vga(i).r, vga(i).g, vga(i).b});
    // Index 0 now holds an opaque colour. In the sprite, column 0 and the key's column 5 are both
    // expected to read 0, so only the mask tells them apart.
    std::swap(table[0], table[1]);       // blue first
    table[5] = {0xFF, 0x00, 0xFF};       // the key
    std::vector<Rgba8> pixels;
    // The picture is 16 wide and i % 16 picks the colour, so column x holds entry x of the table
    // on all four rows. That is why x serves as the expected index further down.
    for (int i = 0; i < 16 * 4; ++i) pixels.push_back({table[i % 16].r, table[i % 16].g, table[i % 16].b, 255});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("INDEX.PNG"), 16, 4, pixels, table));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("VRAIES.PNG"), 16, 4, pixels));
    // Each file is converted without and then with --transparent 3. Column 3 must keep index 3 and
    // stay opaque in both cases, as the colour key decides alone.
    for (const char* file : {"INDEX.PNG", "VRAIES.PNG"})
        for (const std::vector<std::string>& more : {std::vector<std::string>{}, std::vector<std::string>{"--transparent", "3"}}) {
            SCOPED_TRACE(file);
            std::vector<std::string> args{"convert", "--mask", "--transparent-colour", "#FF00FF"};
            args.insert(args.end(), more.begin(), more.end());
            // The true-colour picture is mapped onto the table's colours.
            if (std::string(file) == "VRAIES.PNG") {
                // A one-pixel BMP that serves only to carry the table. PNG24 stores no palette, so
                // the order of the colours, with magenta at 5, has to come from here for both
                // files to share the same expected indices. The entries are rewritten from r, g, b
                // into b, g, r order.
                tools::writeFile(at("TABLE.BMP"), tools::bmp4(1, 1, {0}, [&] {
                                     std::array<tools::Bgr, 16> bgr{};
                                     for (int i = 0; i < 16; ++i) bgr[i] = {table[i].b, table[i].g, table[i].r};
                                     return bgr;
                                 }()));
                args.insert(args.end(), {"--palette", at("TABLE.BMP").string()});
            }
            args.push_back(at(file).string());
            const auto converted = run(args);
            ASSERT_EQ(converted.status, 0) << converted.errors;
            auto name = at(file);
            // replace_extension changes name in place: it becomes the .spt path for the first
            // read, then that same path is turned into the .msk one for the second.
            const Bytes sprite = layout::readBytes(name.replace_extension(".spt")), mask = layout::readBytes(name.replace_extension(".msk"));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 16; ++x) {
                    const bool key = x == 5;
                    // In the mask 15 marks a transparent pixel and 0 an opaque one. Under a
                    // transparent pixel the sprite must hold 0, not the key's own index 5.
                    ASSERT_EQ(layout::arrayPixel(mask, x, y), key ? 15 : 0) << x << "," << y;
                    ASSERT_EQ(layout::arrayPixel(sprite, x, y), key ? 0 : x) << x << "," << y;
                }
        }
    // Five hex digits instead of six: the command must stop with status 2 and quote the faulty
    // value in its message. The unknown dither word below is held to the same rule.
    const auto bad = run({"convert", "--transparent-colour", "#FF00F", at("INDEX.PNG").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("--transparent-colour attend une couleur #RRVVBB, pas « #FF00F »"), std::string::npos) << bad.errors;
    const auto word = run({"convert", "--dither", "floyd", at("INDEX.PNG").string()});
    EXPECT_EQ(word.status, 2);
    EXPECT_NE(word.errors.find("--dither attend none, ordered ou diffusion, pas « floyd »"), std::string::npos) << word.errors;
}

// A grey ramp, black to white over 128 pixels, 16 rows.
std::vector<Rgba8> ramp(int width, int height, int shift = 0)
{
    std::vector<Rgba8> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With no shift, x = 64 gives 16320 / 127 = 128 and x = 127 gives 255. The clamp must
            // come before the cast: with a shift of -3, x = 0 gives -6, which would wrap to 250,
            // nearly white, instead of black.
            const auto v = static_cast<std::uint8_t>(std::clamp((x + shift) * 255 / 127, 0, 255));
            pixels.push_back({v, v, v, 255});
        }
    return pixels;
}

// The mean ΔE between 8x8 blocks of the picture and of the sprite through the
// standard colours, each block's light averaged as the eye does from afar.
double blockError(const std::vector<Rgba8>& picture, const Bytes& sprite, int width, int height)
{
    // Sprite pixels are looked up in this palette, so the measure only means something for a
    // sprite whose indices follow the standard colours.
    const auto vgaColours = tools::vgaPalette();
    double sum = 0;
    int blocks = 0;
    // Only whole blocks count; a remainder at the right or bottom is left out. Width and height
    // must both be at least 8, or the final division is 0 / 0. A 128x16 picture gives 32 blocks.
    for (int by = 0; by + 8 <= height; by += 8)
        for (int bx = 0; bx + 8 <= width; bx += 8) {
            double want[3] = {}, got[3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const Rgba8 c = picture[static_cast<std::size_t>(y * width + x)];
                    const auto r = vgaColours[static_cast<std::size_t>(layout::arrayPixel(sprite, x, y))];
                    const int cs[3] = {c.r, c.g, c.b}, rs[3] = {r.r, r.g, r.b};
                    for (int k = 0; k < 3; ++k) {
                        // Dividing by the 64 pixels of a block turns the sum into a mean. The
                        // picture's channels are first cut to 6 bits, so 252 to 255 all count as
                        // 63.
                        want[k] += deltae::linear(deltae::shown(cs[k] >> 2)) / 64;
                        got[k] += deltae::linear(rs[k]) / 64;
                    }
                }
            // The distance is taken once between the two block means, not pixel by pixel. Dithered
            // pixels may each be far from the picture and still average to its colour, which a sum
            // of pixel distances would hide.
            sum += deltae::distance(deltae::labOfLight(want[0], want[1], want[2]), deltae::labOfLight(got[0], got[1], got[2]));
            ++blocks;
        }
    return sum / blocks;
}

TEST_F(Dither, BothDithersComeCloserToTheColourOfAreasOnAGradient)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    const auto pixels = ramp(128, 16);
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("RAMPE.PNG"), 128, 16, pixels));
    std::map<std::string, double> error;
    for (const char* dither : {"none", "ordered", "diffusion"}) {
        // Each pass overwrites RAMPE.spt and RAMPE.msk, so they are read back before the next
        // dither runs.
        const auto converted = run({"convert", "--mask", "--palette", at("PAL.BMP").string(), "--transparent-colour", "#FF00FF",
                                    "--dither", dither, at("RAMPE.PNG").string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        error[dither] = blockError(pixels, layout::readBytes(at("RAMPE.spt")), 128, 16);
        // Nothing is transparent: the key is nowhere in the picture.
        for (const int m : layout::arrayPixels(layout::readBytes(at("RAMPE.msk")))) ASSERT_EQ(m, 0);
    }
    // The errors are compared with each other, not with a fixed threshold. All three entries exist
    // here, since a failed conversion would have ended the test inside the loop.
    EXPECT_LT(error["ordered"], error["none"]) << error["ordered"] << " / " << error["none"];
    EXPECT_LT(error["diffusion"], error["none"]) << error["diffusion"] << " / " << error["none"];
}

// Four frames of 13x11 holding the same ramp, and transparent corners: the
// ordered pattern and the diffusion are the same in every frame, and the
// corners stay transparent whatever the dither.
TEST_F(Dither, EveryFrameOfASheetIsDitheredAlike)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // Both sizes are odd, so a pattern of even period laid over the whole sheet would fall
    // differently in neighbouring frames: with a period of 4, the second frame would start at 13 %
    // 4 = 1.
    const int width = 13, height = 11;
    std::vector<Rgba8> sheet;
    for (int y = 0; y < 2 * height; ++y)
        for (int x = 0; x < 2 * width; ++x) {
            // Colour and alpha depend only on the place within the frame, which makes the four
            // frames identical: sheet pixel 14,12 becomes 1,1 and gets v = 22, like pixel 1,1
            // itself.
            const int fx = x % width, fy = y % height;
            const auto v = static_cast<std::uint8_t>(fx * 19 + fy * 3);
            // Red rises as green falls. Alpha is 0 on the six pixels of the top left corner where
            // fx + fy is below 3.
            sheet.push_back({v, static_cast<std::uint8_t>(255 - v), 80, static_cast<std::uint8_t>(fx + fy < 3 ? 0 : 255)});
        }
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG32:{out}", at("PLANCHE.PNG"), 2 * width, 2 * height, sheet));
    for (const char* dither : {"ordered", "diffusion"}) {
        SCOPED_TRACE(dither);
        const auto converted = run({"convert", "--mask", "--grid", "13x11", "--palette", at("PAL.BMP").string(), "--dither",
                                    dither, at("PLANCHE.PNG").string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const Bytes sprite = layout::readBytes(at("PLANCHE.spt")), mask = layout::readBytes(at("PLANCHE.msk"));
        const auto bytes = static_cast<std::size_t>(layout::arrayBytes(width, height));
        // The frames lie one after another, each of the same size. This must hold before the
        // slices below are cut, as they would otherwise run past the end of the sprite.
        ASSERT_EQ(sprite.size(), 4 * bytes);
        const Bytes first(sprite.begin(), sprite.begin() + static_cast<long>(bytes));
        for (std::size_t k = 1; k < 4; ++k)
            EXPECT_EQ(Bytes(sprite.begin() + static_cast<long>(k * bytes), sprite.begin() + static_cast<long>((k + 1) * bytes)), first) << k;
        const Bytes firstMask(mask.begin(), mask.begin() + static_cast<long>(bytes));
        std::set<int> used;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(layout::arrayPixel(firstMask, x, y), x + y < 3 ? 15 : 0) << x << "," << y;
                if (x + y < 3) ASSERT_EQ(layout::arrayPixel(first, x, y), 0);
                else used.insert(layout::arrayPixel(first, x, y));
            }
        // Frames filled with one flat colour would also be alike. More than two colours among the
        // opaque pixels shows that the comparison had something to compare.
        EXPECT_GT(used.size(), 2u);
    }
}

// render --over --dither draws the background as convert --dither maps it.
TEST_F(Dither, RenderDithersTheBackgroundAsConvertDoes)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // The shift makes the first four columns black and ends the ramp at 248 instead of 255.
    const auto pixels = ramp(128, 16, -3);
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("FOND.PNG"), 128, 16, pixels));
    // A single white pixel to draw over the background. Placed at 127,15, the last pixel of the
    // 128x16 picture, it leaves the other 2047 to be compared.
    tools::writeFile(at("POINT.BMP"), tools::bmp4(1, 1, {15}, tools::vgaPalette()));
    // This writes the POINT.spt and POINT.msk that render reads in the loop, so it has to come
    // first.
    ASSERT_EQ(run({"convert", "--mask", at("POINT.BMP").string()}).status, 0);
    for (const char* dither : {"ordered", "diffusion"}) {
        SCOPED_TRACE(dither);
        const auto out = dir.path() / "vue.png";
        const auto drawn = run({"render", at("POINT.spt").string(), "--over", at("FOND.PNG").string(), "--mask",
                                at("POINT.msk").string(), "--at", "127,15", "--dither", dither, "--transparent-colour",
                                "#FF00FF", "-o", out.string()});
        ASSERT_EQ(drawn.status, 0) << drawn.errors;
        // The same background goes through convert with the same dither and key, and its sprite
        // becomes the expected picture. Render is given no --palette, so its own colours have to
        // agree with those of PAL.BMP.
        ASSERT_EQ(run({"convert", "--palette", at("PAL.BMP").string(), "--transparent-colour", "#FF00FF", "--dither", dither,
                       at("FOND.PNG").string()}).status, 0);
        const Bytes sprite = layout::readBytes(at("FOND.spt"));
        // Colour indices are compared, not shades: each pixel must equal the converted sprite's,
        // except the corner, where the drawn point gives 15.
        const auto png = fixtures::readPng(out);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(png.at(x, y), x == 127 && y == 15 ? 15 : layout::arrayPixel(sprite, x, y)) << x << "," << y;
    }
}

}  // namespace
