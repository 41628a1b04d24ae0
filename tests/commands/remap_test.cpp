// A picture whose table is not the game's palette: mapped by its colours when
// a palette is named, and reported when it keeps its indices.
#include <gtest/gtest.h>

#include "command_test.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "machine/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using outside::Rgba8;
using outside::Rgb8;

using fixtures::vga;

class Remap : public fixtures::CommandTest {
protected:
    // The standard index of each pixel of a 20x10 picture, mostly light red and yellow.
    static std::vector<int> art()
    {
        const int order[20] = {12, 14, 12, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 0, 12, 14};
        std::vector<int> indices;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) indices.push_back(order[(x + y) % 20]);
        return indices;
    }
    static std::vector<Rgba8> colours(const std::vector<int>& indices)
    {
        std::vector<Rgba8> pixels;
        for (const int i : indices) pixels.push_back(vga(i));
        return pixels;
    }
};

// "1, 2 et 4": the numbers with commas, the last comma said "et".
std::string listed(const std::vector<int>& numbers)
{
    std::string text;
    for (const int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    if (const auto last = text.rfind(", "); last != std::string::npos) text.replace(last, 2, " et ");
    return text;
}

// ImageMagick's -remap onto PAL.BMP writes PAL.BMP's colours in the order it
// meets them: --palette puts every pixel in the register of its colour, and
// lets the background through where the colour is register 0's; without it,
// the picture keeps its indices, and convert and info name the registers
// whose colours the game would show wrong.
TEST_F(Remap, AnImageMagickRemapTakesTheRegisterOfEachColour)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    const auto indices = art();
    std::vector<Rgb8> standard;
    for (int i = 0; i < 16; ++i) standard.push_back({vga(i).r, vga(i).g, vga(i).b});
    // {palette} holds PAL.BMP's colours as pixels, which -remap takes.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} -dither None -remap {palette} PNG8:{out}", at("ART8.PNG"), 20,
                                               10, colours(indices), standard));
    const auto png = fixtures::readPng(at("ART8.PNG"));
    std::vector<int> differing;
    int wrong = 0;
    for (int i = 1; i < 16; ++i) {
        const Rgba8 c = vga(i);
        if (png.palette.at(i) != Rgb8{c.r, c.g, c.b}) differing.push_back(i);
    }
    for (int i = 0; i < 200; ++i) wrong += png.indices[i] != indices[i];
    ASSERT_GT(wrong, 100) << "ImageMagick kept the standard order: nothing to show";

    const auto mapped = run({"convert", "--mask", "--palette", at("PAL.BMP").string(), at("ART8.PNG").string()});
    ASSERT_EQ(mapped.status, 0) << mapped.errors;
    EXPECT_EQ(mapped.errors, "");
    const Bytes sprite = layout::readBytes(at("ART8.spt")), mask = layout::readBytes(at("ART8.msk"));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const int want = indices[static_cast<std::size_t>(y * 20 + x)];
            ASSERT_EQ(layout::arrayPixel(sprite, x, y), want) << x << "," << y;
            ASSERT_EQ(layout::arrayPixel(mask, x, y), want == 0 ? 15 : 0) << x << "," << y;
        }

    const auto kept = run({"convert", at("ART8.PNG").string()});
    ASSERT_EQ(kept.status, 0) << kept.errors;
    EXPECT_EQ(kept.errors, "sprite12 convert : " + at("ART8.PNG").string() + " : sa table diffère de la palette de SPRITES/PAL.BMP aux registres " +
                               listed(differing) +
                               " : le jeu les montrera dans les couleurs de sa palette ; essayez --palette SPRITES/PAL.BMP "
                               "(chaque pixel au registre de sa couleur), ou les lignes PALETTE de sprite12 info --basic " +
                               at("ART8.PNG").string() + "\n");
    const Bytes own = layout::readBytes(at("ART8.spt"));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(layout::arrayPixel(own, i % 20, i / 20), png.indices[i] == 0 ? 0 : png.indices[i]);

    const auto report = run({"info", at("ART8.PNG").string()});
    EXPECT_NE(report.out.find("palette            : sa table diffère de la palette de SPRITES/PAL.BMP aux registres " + listed(differing) +
                              " : voir --palette, ou les lignes PALETTE de --basic\n"),
              std::string::npos) << report.out;
    const auto named = run({"info", "--palette", at("PAL.BMP").string(), at("ART8.PNG").string()});
    EXPECT_NE(named.out.find("registres          : couleur par couleur, dans la palette de " + at("PAL.BMP").string() + "\n"),
              std::string::npos) << named.out;
    EXPECT_EQ(named.out.find("palette            :"), std::string::npos) << named.out;
}

// A table with two colours swapped: only the used registers that differ are
// named, one alone in the singular; a swap among unused entries, or at the
// transparent index, says nothing.
TEST_F(Remap, ATableThatDiffersFromPalBmpAtAUsedIndexIsReported)
{
    struct Case {
        const char* file;
        std::vector<std::uint8_t> used;  // the indices the picture draws with
        std::pair<int, int> swap;        // entries of the standard table swapped
        std::string said;                // the registers named, or nothing
    };
    const Case cases[] = {
        {"DEUX.BMP", {0, 1, 4, 9, 12}, {4, 12}, "aux registres 4 et 12"},
        {"UN.BMP", {0, 1, 4, 9}, {4, 13}, "au registre 4"},
        {"AUCUN.BMP", {0, 1, 2, 3}, {10, 11}, ""},
        {"FOND.BMP", {0, 1, 2, 3}, {0, 15}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto table = tools::vgaPalette();
        std::swap(table[static_cast<std::size_t>(c.swap.first)], table[static_cast<std::size_t>(c.swap.second)]);
        std::vector<std::uint8_t> pixels;
        for (std::size_t i = 0; i < 24; ++i) pixels.push_back(c.used[i % c.used.size()]);
        tools::writeFile(at(c.file), tools::bmp4(8, 3, pixels, table));
        const auto converted = run({"convert", at(c.file).string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const auto report = run({"info", at(c.file).string()});
        if (c.said.empty()) {
            EXPECT_EQ(converted.errors, "");
            EXPECT_EQ(report.out.find("palette            :"), std::string::npos) << report.out;
        } else {
            EXPECT_NE(converted.errors.find(" : sa table diffère de la palette de SPRITES/PAL.BMP " + c.said + " : "), std::string::npos)
                << converted.errors;
            EXPECT_NE(report.out.find("sa table diffère de la palette de SPRITES/PAL.BMP " + c.said + " : voir --palette"), std::string::npos)
                << report.out;
        }
    }
}

}  // namespace
