// sprite12 palette: one set of registers for the pictures of a game, measured
// against pngquant on pixel art, pictures of many colours and gradients; the
// registers it keeps, the far colours it keeps, the PAL.BMP it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "command_test.h"
#include "delta_e.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "palette_corpus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using outside::Rgb8;
using outside::Rgba8;

struct Art {
    std::string name;
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;
};

deltae::Lab labOf(const Rgb8& c) { return deltae::labOf8(c.r, c.g, c.b); }

// CIEDE2000 between the colours as they are, 8 bits a component.
double distance(const Rgb8& p, const Rgb8& q) { return deltae::ciede2000(labOf(p), labOf(q)); }

// A colour on the DAC's nearest levels, as the screen shows them.
Rgb8 onLevels(const Rgb8& c)
{
    const auto level = [](std::uint8_t v) { return static_cast<std::uint8_t>(deltae::shown(static_cast<int>(std::lround(v * 63.0 / 255.0)))); };
    return {level(c.r), level(c.g), level(c.b)};
}

Rgb8 rgb(const Rgba8& c) { return {c.r, c.g, c.b}; }

std::uint8_t clamped(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

const Rgb8 kRare{255, 0, 255};

// Pixel art: `bases` colours in rectangles of 6x4, each pixel one of three
// shades (the base, 6 levels darker or lighter in every component), and with
// `rare`, four pixels of a magenta more than 25 ΔE from every other colour.
Art pixelArt(const std::string& name, unsigned seed, int bases, bool rare, int width = 48, int height = 32)
{
    std::mt19937 random(seed);
    std::vector<Rgb8> base;
    while (static_cast<int>(base.size()) < bases) {
        const Rgb8 c{static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256),
                     static_cast<std::uint8_t>(random() % 256)};
        if (distance(c, kRare) > 45) base.push_back(c);
    }
    Art art{name, width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb8 b = base[static_cast<std::size_t>((x / 6 + y / 4 * 5) % bases)];
            const int shade = (static_cast<int>(random() % 3) - 1) * 6;
            art.pixels.push_back({clamped(b.r + shade), clamped(b.g + shade), clamped(b.b + shade), 255});
        }
    if (rare)
        for (int i = 0; i < 4; ++i) art.pixels[static_cast<std::size_t>(height / 2 * width + width / 2 + i)] = {kRare.r, kRare.g, kRare.b, 255};
    return art;
}

// Smooth waves of the three components with noise on each pixel.
Art manyColours(const std::string& name, unsigned seed)
{
    std::mt19937 random(seed);
    Art art{name, 64, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto noise = [&] { return static_cast<int>(random() % 31) - 15; };
            art.pixels.push_back({clamped(128 + static_cast<int>(100 * std::sin(x / 7.0 + seed)) + noise()),
                                  clamped(128 + static_cast<int>(100 * std::cos(y / 5.0)) + noise()),
                                  clamped(128 + static_cast<int>(100 * std::sin((x + y) / 9.0)) + noise()), 255});
        }
    return art;
}

// Red along the width, green down the height, on a blue.
Art gradient(const std::string& name)
{
    Art art{name, 64, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) art.pixels.push_back({clamped(x * 4), clamped(y * 8), 96, 255});
    return art;
}

class Palette : public fixtures::CommandTest {
protected:

    void write(const Art& art) const
    {
        ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng {in} > {out}", at(art.name + ".PNG"), art.width, art.height, art.pixels));
    }

    // The 16 registers of a palette bitmap, read from its table at byte 54.
    static std::vector<Rgb8> registersOf(const std::filesystem::path& bitmap)
    {
        const Bytes bytes = layout::readBytes(bitmap);
        std::vector<Rgb8> registers;
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t entry = 54 + 4 * i;
            registers.push_back({bytes.at(entry + 2), bytes.at(entry + 1), bytes.at(entry)});
        }
        return registers;
    }

    // The colour the game shows at each pixel: the sprite convert wrote with
    // `palette`, through that palette's registers.
    std::vector<Rgb8> shown(const Art& art, const std::filesystem::path& palette) const
    {
        const auto converted = run({"convert", "--palette", palette.string(), at(art.name + ".PNG").string()});
        EXPECT_EQ(converted.status, 0) << converted.errors;
        const Bytes sprite = layout::readBytes(at(art.name + ".spt"));
        const auto registers = registersOf(palette);
        std::vector<Rgb8> colours;
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x) colours.push_back(registers[static_cast<std::size_t>(layout::arrayPixel(sprite, x, y))]);
        return colours;
    }

    // The mean CIEDE2000 of what is shown against the picture.
    static double meanError(const std::vector<Rgba8>& picture, const std::vector<Rgb8>& shown)
    {
        double sum = 0;
        for (std::size_t i = 0; i < picture.size(); ++i) sum += distance(rgb(picture[i]), shown.at(i));
        return sum / static_cast<double>(picture.size());
    }

    // The mean error palette printed for `picture`.
    static double printed(const std::string& out, const std::filesystem::path& picture)
    {
        const std::string head = picture.string() + " : écart moyen ";
        const auto found = out.find(head);
        if (found == std::string::npos) return -1;
        std::string figure = out.substr(found + head.size(), out.find(' ', found + head.size()) - found - head.size());
        figure[figure.find(',')] = '.';
        return std::stod(figure);
    }
};

TEST_F(Palette, NoWorseThanPngquantOnPixelArtManyColoursAndGradients)
{
    if (!outside::haveNetpbm() || !outside::havePngquant()) GTEST_SKIP() << "netpbm or pngquant missing";
    const Art pictures[] = {pixelArt("DIXHUIT", 11, 6, true),  pixelArt("TRENTE7", 12, 12, true),
                            pixelArt("BASES16", 13, 16, false), pixelArt("SOIXANTE", 14, 20, false, 64, 64),
                            pixelArt("AUTRES", 15, 9, true, 64, 64), manyColours("NOMBREUSES", 16),
                            gradient("DEGRADE")};
    for (const Art& art : pictures) {
        SCOPED_TRACE(art.name);
        ASSERT_NO_FATAL_FAILURE(write(art));
        std::set<std::tuple<int, int, int>> distinct;
        for (const auto& c : art.pixels) distinct.emplace(c.r >> 2, c.g >> 2, c.b >> 2);
        ASSERT_GT(distinct.size(), 16u);

        const auto chosen = run({"palette", "-o", at(art.name + ".BMP").string(), at(art.name + ".PNG").string()});
        ASSERT_EQ(chosen.status, 0) << chosen.errors;
        const auto ours = shown(art, at(art.name + ".BMP"));
        const double error = meanError(art.pixels, ours);
        EXPECT_NEAR(printed(chosen.out, at(art.name + ".PNG")), error, 0.006) << chosen.out;

        std::vector<Rgb8> theirs;
        ASSERT_NO_FATAL_FAILURE(outside::pngquantColours(at(art.name + ".PNG"), theirs));
        for (Rgb8& c : theirs) c = onLevels(c);
        const double yardstick = meanError(art.pixels, theirs);
        EXPECT_LE(error, yardstick) << "sprite12 " << error << ", pngquant " << yardstick;
        // The rare colour keeps its register only where that costs the picture less: said, not held.
        const bool rare = std::any_of(art.pixels.begin(), art.pixels.end(), [](const Rgba8& c) { return rgb(c) == kRare; });
        const auto kept = [&](const std::vector<Rgb8>& shown) {
            int count = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) count += rgb(art.pixels[i]) == kRare && distance(shown[i], kRare) < 1;
            return count == 4 ? "garde" : "perd";
        };
        std::printf("%-10s %4zu couleurs : sprite12 %.3f, pngquant %.3f%s\n", art.name.c_str(), distinct.size(), error, yardstick,
                    rare ? (std::string(" (la couleur rare : sprite12 la ") + kept(ours) + ", pngquant la " + kept(theirs) + ")").c_str() : "");
    }
}

// Five pictures of five colours each, no two alike: one palette for them all
// does no worse on any than the standard colours, and no worse on all than
// pngquant on their montage.
TEST_F(Palette, OneSharedPaletteIsNoWorseThanPngquantOnTheMontage)
{
    if (!outside::haveNetpbm() || !outside::havePngquant() || !outside::haveImageMagick())
        GTEST_SKIP() << "netpbm, ImageMagick or pngquant missing";
    std::vector<Art> pictures;
    std::vector<std::string> args{"palette", "-o", at("JEU.BMP").string()}, montage{"convert"};
    std::mt19937 random(5);
    for (int k = 0; k < 5; ++k) {
        Art art{"IMAGE" + std::to_string(k), 24, 16, {}};
        std::vector<Rgba8> five;
        for (int c = 0; c < 5; ++c)
            five.push_back({static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256),
                            static_cast<std::uint8_t>(random() % 256), 255});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) art.pixels.push_back(five[static_cast<std::size_t>((x / 5 + y / 3 * 2 + k) % 5)]);
        ASSERT_NO_FATAL_FAILURE(write(art));
        args.push_back(at(art.name + ".PNG").string());
        montage.push_back("'" + at(art.name + ".PNG").string() + "'");
        pictures.push_back(art);
    }
    const auto chosen = run(args);
    ASSERT_EQ(chosen.status, 0) << chosen.errors;
    double sum = 0, pixels = 0;
    std::vector<Rgba8> all;
    std::string line;
    for (const auto& part : montage) line += part + " ";
    ASSERT_EQ(std::system((line + "+append '" + at("MONTAGE.PNG").string() + "'").c_str()), 0);
    std::vector<std::vector<Rgb8>> shownOf;
    for (const Art& art : pictures) {
        shownOf.push_back(shown(art, at("JEU.BMP")));
        const double error = meanError(art.pixels, shownOf.back());
        EXPECT_NEAR(printed(chosen.out, at(art.name + ".PNG")), error, 0.006) << chosen.out;
        sum += error * static_cast<double>(art.pixels.size()), pixels += static_cast<double>(art.pixels.size());
    }
    // The montage, row by row: the pictures side by side.
    std::vector<Rgba8> side;
    for (int y = 0; y < 16; ++y)
        for (const Art& art : pictures)
            for (int x = 0; x < 24; ++x) side.push_back(art.pixels[static_cast<std::size_t>(y * 24 + x)]);
    std::vector<Rgb8> theirs;
    ASSERT_NO_FATAL_FAILURE(outside::pngquantColours(at("MONTAGE.PNG"), theirs));
    for (Rgb8& c : theirs) c = onLevels(c);
    const double yardstick = meanError(side, theirs);
    EXPECT_LE(sum / pixels, yardstick) << "sprite12 " << sum / pixels << ", pngquant " << yardstick;
    std::printf("5 images de 5 couleurs : sprite12 %.3f, pngquant %.3f\n", sum / pixels, yardstick);
}

// The corpus of the benchmark, a few pictures of each kind: a sprite with an
// outline and shading ramps, tiles, an anti-aliased icon with clouds, a sheet
// of key prompts (a big grey, white letters, small icons), large areas among
// many small ones, pictures of few colours off the DAC's levels, and five
// characters sharing one palette against pngquant on their montage. The
// mean CIEDE2000 over the opaque pixels is at most pngquant's, its 95th
// percentile within a tenth of it; every colour is measured on the DAC's
// nearest levels as the DAC shows them (L × 255 / 63), pngquant's and ours.
TEST_F(Palette, AtMostPngquantsMeanOnPicturesOfEveryKind)
{
    if (!outside::haveNetpbm() || !outside::havePngquant()) GTEST_SKIP() << "netpbm or pngquant missing";
    const auto physical = [](const Rgb8& c) {
        const auto level = [](std::uint8_t v) { return std::lround(v * 63.0 / 255.0) * 255.0 / 63.0; };
        return deltae::labOf8(level(c.r), level(c.g), level(c.b));
    };
    struct Score {
        double mean = 0, p95 = 0;
    };
    // Over the opaque pixels of pictures, each with what is shown of it.
    const auto scored = [&](const std::vector<std::pair<const std::vector<Rgba8>*, std::vector<Rgb8>>>& pairs) {
        std::vector<double> differences;
        for (const auto& [picture, shown] : pairs)
            for (std::size_t i = 0; i < picture->size(); ++i)
                if ((*picture)[i].a >= 128) differences.push_back(deltae::ciede2000(labOf(rgb((*picture)[i])), physical(shown.at(i))));
        Score score;
        for (const double d : differences) score.mean += d / static_cast<double>(differences.size());
        std::sort(differences.begin(), differences.end());
        score.p95 = differences.at(static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(differences.size()))) - 1);
        return score;
    };
    std::map<std::string, std::vector<Art>> sets;
    for (const corpus::Picture& p : corpus::pictures()) {
        Art art{p.name, p.width, p.height, {}};
        for (const corpus::Rgba& c : p.pixels) art.pixels.push_back({c.r, c.g, c.b, c.a});
        ASSERT_NO_FATAL_FAILURE(outside::writeWith("pamtopng {in} > {out}", at(art.name + ".PNG"), art.width, art.height, art.pixels));
        sets[p.set.empty() ? p.name : p.set].push_back(art);
    }
    for (const std::string name : {"HEROS", "TUILES", "ICONE", "TOUCHES", "AIRES", "PEU16", "PEU5", "PERSOS"}) {
        SCOPED_TRACE(name);
        const std::vector<Art>& arts = sets.at(name);
        std::vector<std::string> args{"palette", "-o", at(name + ".BMP").string()};
        for (const Art& art : arts) args.push_back(at(art.name + ".PNG").string());
        const auto chosen = run(args);
        ASSERT_EQ(chosen.status, 0) << chosen.errors;
        std::vector<std::pair<const std::vector<Rgba8>*, std::vector<Rgb8>>> ours;
        for (const Art& art : arts) ours.emplace_back(&art.pixels, shown(art, at(name + ".BMP")));
        // pngquant: the picture, or the set side by side.
        Art whole = arts.front();
        if (arts.size() > 1) {
            whole = {name, 0, arts.front().height, {}};
            for (const Art& art : arts) whole.width += art.width;
            for (int y = 0; y < whole.height; ++y)
                for (const Art& art : arts)
                    for (int x = 0; x < art.width; ++x) whole.pixels.push_back(art.pixels[static_cast<std::size_t>(y * art.width + x)]);
            ASSERT_NO_FATAL_FAILURE(outside::writeWith("pamtopng {in} > {out}", at(name + "_M.PNG"), whole.width, whole.height, whole.pixels));
        }
        std::vector<Rgb8> theirs;
        ASSERT_NO_FATAL_FAILURE(outside::pngquantColours(at((arts.size() > 1 ? name + "_M" : name) + ".PNG"), theirs));
        const Score our = scored(ours), their = scored({{&whole.pixels, theirs}});
        EXPECT_LE(our.mean, their.mean) << "sprite12 " << our.mean << ", pngquant " << their.mean;
        EXPECT_LE(our.p95, 1.1 * their.p95) << "sprite12 " << our.p95 << ", pngquant " << their.p95;
        std::printf("%-8s : sprite12 %.3f (p95 %.2f), pngquant %.3f (p95 %.2f)\n", name.c_str(), our.mean, our.p95, their.mean, their.p95);
    }
}

// At most 16 colours on six bits: the registers are those colours, and the
// game shows the picture exactly; PAL.BMP from it is what the program starts
// with, and info --basic gives its PALETTE lines.
TEST_F(Palette, AnExactPictureStaysExactAndItsPaletteIsAPalBmp)
{
    if (!outside::haveNetpbm()) GTEST_SKIP() << "netpbm missing";
    // 16 colours on six bits, each drawn in 8-bit values that differ in their low bits.
    std::mt19937 random(21);
    std::vector<Rgba8> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back({static_cast<std::uint8_t>(random() % 64 * 4), static_cast<std::uint8_t>(random() % 64 * 4),
                           static_cast<std::uint8_t>(random() % 64 * 4), 255});
    Art art{"EXACTE", 48, 32, {}};
    std::set<std::tuple<int, int, int>> distinct;
    for (int i = 0; i < 48 * 32; ++i) {
        Rgba8 c = colours[static_cast<std::size_t>(i / 7 % 16)];
        c.r = static_cast<std::uint8_t>(c.r | random() % 4), c.b = static_cast<std::uint8_t>(c.b | random() % 4);
        art.pixels.push_back(c);
        distinct.emplace(c.r >> 2, c.g >> 2, c.b >> 2);
    }
    ASSERT_EQ(distinct.size(), 16u);
    ASSERT_NO_FATAL_FAILURE(write(art));
    const auto chosen = run({"palette", "-o", at("PAL.BMP").string(), at("EXACTE.PNG").string()});
    ASSERT_EQ(chosen.status, 0) << chosen.errors;

    const auto converted = run({"convert", "--palette", at("PAL.BMP").string(), at("EXACTE.PNG").string()});
    EXPECT_EQ(converted.errors, "");
    const auto ours = shown(art, at("PAL.BMP"));
    // Each pixel shows its own register, as the interactive program reads the picture's colours (v ÷ 4).
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Rgba8& c = art.pixels[i];
        ASSERT_EQ((Rgb8{ours[i].r >> 2, ours[i].g >> 2, ours[i].b >> 2}), (Rgb8{c.r >> 2, c.g >> 2, c.b >> 2})) << i;
    }
    // The error said is what the low bits the registers leave out cost, as measured here.
    EXPECT_EQ(chosen.out.rfind(at("EXACTE.PNG").string() + " : écart moyen ", 0), 0u) << chosen.out;
    EXPECT_NE(chosen.out.find(" (ΔE 2000) sur 1536 pixels opaques\n"), std::string::npos) << chosen.out;
    EXPECT_NEAR(printed(chosen.out, at("EXACTE.PNG")), meanError(art.pixels, ours), 0.006) << chosen.out;

    // The interactive program starts in its colours.
    const auto registers = registersOf(at("PAL.BMP"));
    auto started = keys("");
    ASSERT_EQ(started->status, 3) << started->errors;
    for (int i = 0; i < 16; ++i) {
        const rt::Rgb6 r = started->machine.screen().palette()[static_cast<std::size_t>(i)];
        EXPECT_EQ((Rgb8{rt::to8bit(r.r), rt::to8bit(r.g), rt::to8bit(r.b)}), registers[static_cast<std::size_t>(i)]) << i;
    }
    const auto basic = run({"info", "--basic", at("PAL.BMP").string()});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = registers[static_cast<std::size_t>(i)];
        const long code = 65536L * (c.b >> 2) + 256L * (c.g >> 2) + (c.r >> 2);
        EXPECT_NE(basic.out.find("PALETTE " + std::to_string(i) + ", " + std::to_string(code) + " "), std::string::npos) << i;
    }
}

// --keep pins registers, --keep-from takes some of another palette's, and
// --colours N leaves the registers from N on to the reference palette: all
// reported by --verbose, and none of them moved by the choice.
TEST_F(Palette, KeptRegistersStayAndAreReported)
{
    if (!outside::haveNetpbm()) GTEST_SKIP() << "netpbm missing";
    const Art art = pixelArt("GARDE", 31, 12, true);
    ASSERT_NO_FATAL_FAILURE(write(art));
    auto other = tools::vgaPalette();
    other[3] = {30, 20, 10}, other[4] = {60, 50, 40};  // blue, green, red
    tools::writeFile(at("AUTRE.BMP"), tools::bmp4(1, 1, {0}, other));
    const auto chosen = run({"palette", "-o", at("JEU.BMP").string(), "--keep", "0=#000000", "--keep", "15=#fFfFfF",
                             "--keep-from", at("AUTRE.BMP").string() + ":3-4", "--colours", "12", "--verbose",
                             at("GARDE.PNG").string()});
    ASSERT_EQ(chosen.status, 0) << chosen.errors;
    const auto registers = registersOf(at("JEU.BMP"));
    const auto vga = tools::vgaPalette();
    EXPECT_EQ(registers[0], (Rgb8{0, 0, 0}));
    EXPECT_EQ(registers[15], (Rgb8{255, 255, 255}));
    EXPECT_EQ(registers[3], (Rgb8{rt::to8bit(10 >> 2), rt::to8bit(20 >> 2), rt::to8bit(30 >> 2)}));
    EXPECT_EQ(registers[4], (Rgb8{rt::to8bit(40 >> 2), rt::to8bit(50 >> 2), rt::to8bit(60 >> 2)}));
    for (std::size_t i = 12; i < 15; ++i) EXPECT_EQ(registers[i], (Rgb8{vga[i].r, vga[i].g, vga[i].b})) << i;
    for (const char* line : {"registre  0 : #000000 (0, 0, 0), gardé, ", "registre 15 : #FFFFFF (63, 63, 63), gardé, ",
                             "registre  3 : #08141C (2, 5, 7), gardé, ", "registre 12 : #FF5555 (63, 21, 21), de la palette de référence, "})
        EXPECT_NE(chosen.out.find(line), std::string::npos) << line << "\n" << chosen.out;
    EXPECT_NE(chosen.out.find("registre  5 : "), std::string::npos) << chosen.out;
    EXPECT_NE(chosen.out.find(", choisi, "), std::string::npos) << chosen.out;
}

// Transparent pixels and the colour of --transparent-colour take no part;
// what cannot be read or is wrong on the command line writes nothing.
TEST_F(Palette, TransparentPixelsAreLeftOutAndFailuresWriteNothing)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    std::vector<Rgba8> pixels;
    for (int i = 0; i < 64; ++i)
        pixels.push_back(i % 4 == 0 ? Rgba8{255, 0, 255, 255} : i % 4 == 1 ? Rgba8{0, 255, 0, 0} : Rgba8{static_cast<std::uint8_t>(i * 4), 40, 40, 255});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG32:{out}", at("CLE.PNG"), 8, 8, pixels));
    const auto chosen = run({"palette", "-o", at("CLE.BMP").string(), "--transparent-colour", "#ff00ff", "--verbose", at("CLE.PNG").string()});
    ASSERT_EQ(chosen.status, 0) << chosen.errors;
    EXPECT_NE(chosen.out.find("sur 32 pixels opaques"), std::string::npos) << chosen.out;
    const auto registers = registersOf(at("CLE.BMP"));
    EXPECT_EQ(std::find(registers.begin(), registers.end(), Rgb8{255, 0, 255}), registers.end());
    EXPECT_EQ(std::find(registers.begin(), registers.end(), Rgb8{0, 255, 0}), registers.end());

    const auto before = dir.files();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {{"palette", "-o", at("X.BMP").string(), at("CLE.PNG").string(), at("ABSENT.PNG").string()}, 1, "aucune palette écrite"},
        {{"palette", "-o", at("CLE.PNG").string(), at("CLE.PNG").string()}, 1, "est une des images lues"},
        {{"palette", at("CLE.PNG").string()}, 2, "-o SORTIE.BMP manque"},
        {{"palette", "-o", at("X.BMP").string(), "--keep", "16=#000000", at("CLE.PNG").string()}, 2, "--keep attend I=#RRVVBB"},
        {{"palette", "-o", at("X.BMP").string(), "--keep", "1=#00000", at("CLE.PNG").string()}, 2, "--keep attend I=#RRVVBB"},
        {{"palette", "-o", at("X.BMP").string(), "--colours", "0", at("CLE.PNG").string()}, 2, "--colours attend un nombre entier de 1 à 16"},
        {{"palette", "-o", at("X.BMP").string(), "--transparent-colour", "rose", at("CLE.PNG").string()}, 2, "--transparent-colour attend une couleur"},
        {{"palette", "-o", at("X.BMP").string(), "--keep-from", at("ABSENT.BMP").string() + ":1", at("CLE.PNG").string()}, 1, "ABSENT.BMP"},
    };
    for (const auto& c : cases) {
        const auto refused = run(c.args);
        EXPECT_EQ(refused.status, c.status) << c.said;
        EXPECT_NE(refused.errors.find(c.said), std::string::npos) << refused.errors;
        EXPECT_EQ(dir.files(), before) << c.said;
    }
}

}  // namespace
