// Pictures from today's editors through convert, render and info: PNG of
// every type and bitmaps of every depth, their colours kept or taken from the
// palette, alpha transparency, sprite sheets, and what a game needs of them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "delta_e.h"
#include "command_test.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "png_writer.h"
#include "machine/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using fixtures::command;
using outside::Rgba8;

using fixtures::vga;

// A palette register holds 0 to 63 a component, so the low two bits of each byte are dropped: 0xFF
// gives 63, 0x80 gives 32, and 0xAA and 0xA9 both give 42. Alpha plays no part, so compare it
// apart where it matters.
rt::Rgb6 sixBits(Rgba8 c)
{
    return {static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2), static_cast<std::uint8_t>(c.b >> 2)};
}

// The order of the indices is kept, so pixel (x, y) of a picture w wide is entry y * w + x, which
// is how the tests look it up again.
std::vector<Rgba8> vgaPixels(const fixtures::Picture& picture)
{
    std::vector<Rgba8> pixels;
    for (const auto index : picture.pixels) pixels.push_back(vga(index));
    return pixels;
}

// Entry i is standard colour i. A writer that keeps the order of this table therefore stores the
// very indices the picture was made from.
std::vector<outside::Rgb8> vgaTable()
{
    std::vector<outside::Rgb8> table;
    for (const auto& c : tools::vgaPalette()) table.push_back({c.r, c.g, c.b});
    return table;
}

// The registers the PALETTE lines of `info --basic` set: PALETTE i, 65536 * blue + 256 * green + red.
std::map<int, rt::Rgb6> paletteLines(const std::string& basic)
{
    // A second line for the same register would replace the first, so the size of the map counts
    // different registers and not lines.
    std::map<int, rt::Rgb6> registers;
    // Each line is searched on its own, so ^ ties the match to the start of a line, and whatever
    // follows the second number is ignored.
    const std::regex line("^PALETTE ([0-9]+), ([0-9]+)");
    std::istringstream in(basic);
    for (std::string text; std::getline(in, text);) {
        std::smatch found;
        if (!std::regex_search(text, found, line)) continue;
        const long code = std::stol(found[2]);
        // The reverse of the sum above: 8255 is 256 * 32 + 63, which gives red 63, green 32 and
        // blue 0. The shift binds tighter than the &, so green is shifted down first and masked
        // after.
        registers[std::stoi(found[1])] = {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8 & 0xFF),
                                          static_cast<std::uint8_t>(code >> 16)};
    }
    return registers;
}

// Frame `k` of a file of image arrays of `width` x `height`, back to back.
Bytes frame(const Bytes& file, int width, int height, int k)
{
    // The offset is counted in whole arrays, header included: a 16x16 array takes 132 bytes, so
    // frame 5 covers bytes 660 to 791. Nothing here checks that the file is long enough, so
    // callers compare its size with the number of frames first.
    const auto bytes = static_cast<std::size_t>(layout::arrayBytes(width, height));
    return Bytes(file.begin() + static_cast<long>(k * bytes), file.begin() + static_cast<long>((k + 1) * bytes));
}

// Adds nothing to CommandTest but a suite name of its own, under which the tests about pictures
// are listed and filtered.
class Pictures : public fixtures::CommandTest {};

// Whatever the writer chose (a table of its own order, true colour, RLE8),
// the game that sets the PALETTE info gives and PUTs the sprite shows the
// picture's own colours; the mask is the colour-0 rule of a picture without alpha.
TEST_F(Pictures, EveryTypeAndDepthShowsItsOwnColoursInTheGame)
{
    // The cases below call programs of both packages. Without them the test is skipped, not
    // failed, so a skipped run says nothing about the conversions.
    if (!outside::haveImageMagick() || !outside::haveNetpbm()) GTEST_SKIP() << "ImageMagick or netpbm missing";
    // A width of 21 leaves bitmap rows to be padded to four bytes at each depth used here: 3 bytes
    // to 4 at 1 bit, 21 to 24 at 8 bits, 63 to 64 at 24 bits.
    const auto stripes = fixtures::stripes(21, 7);
    const std::vector<Rgba8> picture = vgaPixels(stripes);
    std::vector<Rgba8> twoColours;
    // As 21 is a multiple of 3, this is white in columns 0, 3, 6 and so on, black elsewhere. Both
    // colours are greys and there are only two, so a one-bit bitmap can hold the picture.
    for (int i = 0; i < 21 * 7; ++i) twoColours.push_back(vga(i % 3 == 0 ? 15 : 0));
    struct Case {
        const char* file;
        const char* command;
        // Points at one of the two vectors above, which must outlive the table of cases.
        const std::vector<Rgba8>* pixels;
        bool alpha = false;  // an alpha channel, all opaque: nothing is transparent, black included
    };
    // The stems all differ, since convert names the sprite and the mask after the picture. With a
    // shared stem, a case could read the files an earlier one left behind.
    const Case cases[] = {
        {"PNG8.PNG", "convert {in} PNG8:{out}", &picture},
        {"PNG24.PNG", "convert {in} PNG24:{out}", &picture},
        {"PNG32.PNG", "convert {in} PNG32:{out}", &picture, true},
        {"PNMTOPNG.PNG", "pnmtopng {in} > {out}", &picture},
        {"ENTRELACE.PNG", "pnmtopng -interlace {in} > {out}", &picture},
        {"GRIS.PNG", "pnmtopng {in} > {out}", &twoColours},
        {"HUIT.BMP", "ppmtobmp -bpp 8 {in} > {out}", &picture},
        {"RLE8.BMP", "convert {in} -type Palette -compress RLE BMP3:{out}", &picture},
        {"VINGT4.BMP", "ppmtobmp -bpp 24 {in} > {out}", &picture},
        {"MAGICK24.BMP", "convert {in} -type TrueColor BMP3:{out}", &picture},
        {"TRENTE2.BMP", "convert {in} -alpha on BMP:{out}", &picture, true},
        {"UN.BMP", "ppmtobmp -bpp 1 {in} > {out}", &twoColours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fatal failure inside writeWith only leaves writeWith. The wrapper ends the test here,
        // before a picture that was not written properly is converted.
        ASSERT_NO_FATAL_FAILURE(outside::writeWith(c.command, at(c.file), 21, 7, *c.pixels));
        const auto converted = run({"convert", "--mask", at(c.file).string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        // Asked of the picture, not of the sprite: the registers must match the indices that
        // convert, in its separate run, chose for the same picture.
        const auto basic = run({"info", "--basic", at(c.file).string()});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        const auto registers = paletteLines(basic.out);
        ASSERT_EQ(registers.size(), 16u) << basic.out;

        // replace_extension changes the path in place and returns it, so one variable names first
        // the .spt and then the .msk.
        auto spriteName = at(c.file);
        const Bytes sprite = layout::readBytes(spriteName.replace_extension(".spt"));
        const Bytes mask = layout::readBytes(spriteName.replace_extension(".msk"));
        // The size is settled before pixels are read by position in the array.
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(21, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 21; ++x) {
                // Only the colour is compared, not the index, because the writers are free to
                // order their tables as they like. The index is looked up in the registers, where
                // at() throws if info gave no line for it.
                const int index = layout::arrayPixel(sprite, x, y);
                ASSERT_EQ(registers.at(index), sixBits((*c.pixels)[y * 21 + x])) << x << "," << y;
                // With an alpha channel that is opaque throughout, the mask is 0 everywhere, even
                // under index 0. Without one, index 0 is the background and its mask is 15.
                ASSERT_EQ(layout::arrayPixel(mask, x, y), index == 0 && !c.alpha ? 15 : 0) << x << "," << y;
            }
    }
}

// A bitmap and a PNG that hold the same indices in the same table give the
// same files, byte for byte.
TEST_F(Pictures, ABitmapAndAPngOfTheSameIndicesGiveTheSameFiles)
{
    if (!outside::haveNetpbm()) GTEST_SKIP() << "netpbm missing";
    const auto stripes = fixtures::stripes(19, 6);
    // The same pixels and the same table go to both writers, so the two files differ in format but
    // not in indices.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("ppmtobmp -bpp 4 -mapfile={palette} {in} > {out}", at("A.BMP"), 19, 6,
                                               vgaPixels(stripes), vgaTable()));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("A.PNG"), 19, 6,
                                               vgaPixels(stripes), vgaTable()));
    // Both pictures have the stem A, so the PNG's sprite and mask need a directory of their own.
    // Next to the bitmap's they would overwrite them, and the comparison would be of a file with
    // itself.
    std::filesystem::create_directories(dir.path() / "png");
    ASSERT_EQ(run({"convert", "--mask", at("A.BMP").string()}).status, 0);
    const auto png = run({"convert", "--mask", "--out", (dir.path() / "png").string(), at("A.PNG").string()});
    ASSERT_EQ(png.status, 0) << png.errors;
    const Bytes sprite = layout::readBytes(at("A.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "png" / "A.spt"), sprite);
    EXPECT_EQ(layout::readBytes(dir.path() / "png" / "A.msk"), layout::readBytes(at("A.msk")));
    // Equal files could still be equally wrong, so the sprite is also held against the indices the
    // stripes were made from.
    EXPECT_EQ(layout::arrayPixels(sprite), std::vector<int>(stripes.pixels.begin(), stripes.pixels.end()));
}

// A picture with holes: alpha below 128 is transparent, anything else opaque,
// black included; PUT over a background shows the background through the holes.
TEST_F(Pictures, AlphaHolesLetTheBackgroundThroughAndOpaqueBlackStaysBlack)
{
    if (!outside::haveImageMagick() || !outside::haveNetpbm()) GTEST_SKIP() << "ImageMagick or netpbm missing";
    const int width = 9, height = 5;
    std::vector<Rgba8> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The order of these steps counts. The black column replaces the whole pixel, alpha
            // included, so (4, 0) is opaque although it lies on the top edge, and the two pixels
            // on the threshold are set last.
            Rgba8 c = vga((x + y) % 16);
            if (x == 0 || y == 0) c.a = 0;   // a hole along two sides
            if (x == 4) c = vga(0);         // an opaque black column
            // The two sides of the threshold, next to each other: (6, 2) has colour 8 and alpha
            // 127 and is a hole, (7, 2) has colour 9 and alpha 128 and is opaque.
            if (x == 6 && y == 2) c.a = 127;
            if (x == 7 && y == 2) c.a = 128;
            pixels.push_back(c);
        }
    // This background carries index 9 itself, through the standard table.
    tools::writeFile(at("FOND.BMP"), tools::bmp4(width, height, std::vector<std::uint8_t>(width * height, 9),
                                                 tools::vgaPalette()));
    // True colour has no indices, so here render has to find 10 from the colour.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("FOND.PNG"), width, height,
                                               std::vector<Rgba8>(width * height, vga(10))));
    for (const char* writer : {"convert {in} PNG32:{out}", "pamtopng {in} > {out}", "convert {in} BMP:{out}"}) {
        SCOPED_TRACE(writer);
        // The extension follows the format named in the command. All three writers share the stem
        // TROUS, so each round overwrites the sprite and mask of the one before, and convert must
        // have succeeded before they are read.
        const auto file = std::string(writer).find("BMP:") != std::string::npos ? at("TROUS.BMP") : at("TROUS.PNG");
        ASSERT_NO_FATAL_FAILURE(outside::writeWith(writer, file, width, height, pixels));
        const auto converted = run({"convert", "--mask", file.string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const Bytes sprite = layout::readBytes(at("TROUS.spt")), mask = layout::readBytes(at("TROUS.msk"));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba8 c = pixels[y * width + x];
                // The same rule as the one under test, worked out from the pixels given to the
                // writer.
                const bool hole = c.a < 128;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), hole ? 15 : 0) << x << "," << y;
                // A hole must be 0 in the sprite whatever colour lies under its alpha. PUT with
                // AND keeps the background where the mask is 15, and PUT with OR then adds the
                // sprite: 9 AND 15 is 9, 9 OR 0 is 9. Any other value would tint the background.
                // Where the mask is 0, the background is cleared first: 9 AND 0 is 0, 0 OR 5 is 5.
                ASSERT_EQ(layout::arrayPixel(sprite, x, y), hole ? 0 : (x == 4 ? 0 : (x + y) % 16)) << x << "," << y;
            }

        // Over a bitmap and over a true-colour PNG of one colour, 9 and 10.
        for (const auto& [background, colour] : {std::pair{at("FOND.BMP"), 9}, std::pair{at("FOND.PNG"), 10}}) {
            const auto out = dir.path() / "over.png";
            const auto drawn = run({"render", at("TROUS.spt").string(), "--over", background.string(), "--mask",
                                    at("TROUS.msk").string(), "-o", out.string()});
            ASSERT_EQ(drawn.status, 0) << drawn.errors;
            const auto png = fixtures::readPng(out);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const Rgba8 c = pixels[y * width + x];
                    // Two backgrounds tell more than one: (7, 2) is colour 9, so over 9 it looks
                    // the same drawn or left out, and only over 10 does the difference show.
                    const int expected = c.a < 128 ? colour : (x == 4 ? 0 : (x + y) % 16);
                    ASSERT_EQ(png.at(x, y), expected) << background << " " << x << "," << y;
                }
        }
    }
}

// Without alpha, --transparent N makes index N the background instead of 0,
// so that colour 0 stays opaque black.
TEST_F(Pictures, TransparentChoosesTheIndexThatLetsTheBackgroundThrough)
{
    // The bitmap comes from the project's own writer, so this test needs no outside program and is
    // not skipped.
    const auto stripes = fixtures::stripes(10, 4);
    tools::writeFile(at("N.BMP"), tools::bmp4(10, 4, stripes.pixels, tools::vgaPalette()));
    const auto converted = run({"convert", "--mask", "--transparent", "5", at("N.BMP").string()});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Bytes sprite = layout::readBytes(at("N.spt")), mask = layout::readBytes(at("N.msk"));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            // Index 5 and index 0 both end up as 0 in the sprite. Only the mask tells them apart:
            // 15 for the hole that was 5, 0 for the black that stays opaque.
            const int index = stripes.at(x, y);
            EXPECT_EQ(layout::arrayPixel(sprite, x, y), index == 5 ? 0 : index) << x << "," << y;
            EXPECT_EQ(layout::arrayPixel(mask, x, y), index == 5 ? 15 : 0) << x << "," << y;
        }
    // One past the range, one before it, and no number at all. A bad option value ends with status
    // 2, where a picture that cannot be converted ends with 1.
    for (const char* bad : {"16", "-1", "x"}) {
        const auto refused = run({"convert", "--transparent", bad, at("N.BMP").string()});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.errors.find("--transparent attend un nombre entier de 0 à 15"), std::string::npos) << refused.errors;
    }
}

// The cell of a 4x2 sheet of 16x16 frames that frame k holds: its own colour
// on a diamond, transparent corners, one opaque black pixel.
Rgba8 sheetPixel(int x, int y)
{
    // For (37, 20): 20 / 16 * 4 + 37 / 16 is frame 6, and the place within it is (5, 4).
    const int k = y / 16 * 4 + x / 16, cx = x % 16, cy = y % 16;
    // This comes before the diamond, which also covers the centre and would give it the frame's
    // colour.
    if (cx == 8 && cy == 8) return vga(0);
    // The same black as the centre pixel but with alpha 0, so only alpha separates the two. The
    // corner (0, 0) is 16 steps from the centre and is cut; (0, 8) is 8 steps away and still
    // belongs to the diamond.
    if (std::abs(cx - 8) + std::abs(cy - 8) > 8) return {0, 0, 0, 0};
    // The left half has colour k + 1, the right half k + 8: 1 and 8 in frame 0, 8 and 15 in frame
    // 7. The colour thus stays within 1 to 15, and black appears only at the centre.
    return vga(k + 1 + (cx < 8 ? 0 : 7) % 15);
}

TEST_F(Pictures, ASheetGivesOneCompleteArrayAFrameInReadingOrder)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    std::vector<Rgba8> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) pixels.push_back(sheetPixel(x, y));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG32:{out}", at("PLANCHE.PNG"), 64, 32, pixels));
    const auto converted = run({"convert", "--mask", "--grid", "16x16", at("PLANCHE.PNG").string()});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Bytes sprite = layout::readBytes(at("PLANCHE.spt")), mask = layout::readBytes(at("PLANCHE.msk"));
    // Eight arrays of 132 bytes, 1056 in all. The cuts made by frame() below rely on this size,
    // and on the mask having the same.
    ASSERT_EQ(static_cast<long>(sprite.size()), 8 * layout::arrayBytes(16, 16));
    ASSERT_EQ(mask.size(), sprite.size());
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const Bytes s = frame(sprite, 16, 16, k), m = frame(mask, 16, 16, k);
        // Each frame repeats its own two header words, which is what lets a PUT start at any of
        // them. With the 64 words of pixels, 16 * 16 at four bits, they make the 66 words of a
        // frame.
        ASSERT_EQ(layout::word(s, 0), 16);
        ASSERT_EQ(layout::word(s, 1), 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Undoes the numbering of sheetPixel: frame 6 starts at (32, 16) on the sheet.
                const Rgba8 c = sheetPixel(k % 4 * 16 + x, k / 4 * 16 + y);
                ASSERT_EQ(layout::arrayPixel(m, x, y), c.a == 0 ? 15 : 0) << x << "," << y;
                // The gtest macros are built so that an else after them belongs to the if in
                // front, which is why this pair works without braces. Opaque pixels are compared
                // by colour, holes must be exactly 0.
                if (c.a != 0) ASSERT_EQ(rt::standardPalette()[layout::arrayPixel(s, x, y)], sixBits(c)) << x << "," << y;
                else ASSERT_EQ(layout::arrayPixel(s, x, y), 0) << x << "," << y;
            }
    }

    const auto report = run({"info", at("PLANCHE.spt").string()});
    EXPECT_NE(report.out.find("images             : 8 tableaux complets de 66 mots : l'image k à partir de l'élément k * 66\n"),
              std::string::npos) << report.out;
    EXPECT_NE(report.out.find("complet            : oui\n"), std::string::npos) << report.out;
    // The upper bound is the last element, 8 * 66 - 1. Frame 7 starts at element 462 and ends at
    // 527.
    EXPECT_NE(report.out.find("DIM PlancheSpr(0 TO 527) AS INTEGER"), std::string::npos) << report.out;

    // Asked of the PNG this time, with no --grid, and the lines must still have the step of 66
    // elements a frame.
    const auto basic = run({"info", "--basic", at("PLANCHE.PNG").string()});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    EXPECT_EQ(paletteLines(basic.out).size(), 16u) << basic.out;
    for (const char* line : {"DIM PlancheSpr(0 TO 527) AS INTEGER\n", "DIM PlancheMsk(0 TO 527) AS INTEGER\n",
                             "PUT (x, y), PlancheMsk(k * 66), AND\n", "PUT (x, y), PlancheSpr(k * 66), OR\n"})
        EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;

    // render --frame K draws frame K; the sprite viewer shows frame 0.
    const auto out = dir.path() / "k.png";
    ASSERT_EQ(run({"render", at("PLANCHE.spt").string(), "--frame", "5", "-o", out.string()}).status, 0);
    const auto five = fixtures::readPng(out);
    ASSERT_EQ(five.width, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(five.at(x, y), layout::arrayPixel(frame(sprite, 16, 16, 5), x, y));
    // Frames count from 0, so 8 is the first one past the end of a sheet of eight.
    const auto beyond = run({"render", at("PLANCHE.spt").string(), "--frame", "8", "-o", out.string()});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.errors.find("pas d'image 8, il en a 8 (de 0 à 7)"), std::string::npos) << beyond.errors;
    // The viewer's pixels are compared without an offset, so frame 0 has to be drawn from the top
    // left corner of the screen.
    auto viewer = keys("1planche{Enter}");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(viewer->pixel(x, y), layout::arrayPixel(frame(sprite, 16, 16, 0), x, y));

    // The width divides evenly, 64 / 16, but 32 / 15 leaves 2 rows over.
    const auto uneven = run({"convert", "--grid", "16x15", at("PLANCHE.PNG").string()});
    EXPECT_EQ(uneven.status, 1);
    EXPECT_NE(uneven.errors.find("image de 64x32 : pas un nombre entier de cases de 16x15"), std::string::npos)
        << uneven.errors;
}

// A table of 17: a blue one step off the standard blue in 8 bits, the same in
// six, then the standard colours from 15 down to 0, so that colour c lies at
// entry 16 - c. The picture cannot keep its indices; each pixel takes the
// standard register of its own colour, the lowest for the two blues.
TEST_F(Pictures, IndicesPastTheSixteenthTakeTheRegisterOfTheirColour)
{
    if (!outside::haveNetpbm()) GTEST_SKIP() << "netpbm missing";
    // In eight bits 0xA9 differs from the standard 0xAA; shifted to six, both are 42. The two
    // blues can therefore only share a register.
    std::vector<outside::Rgb8> table{{0x00, 0x00, 0xA9}};
    for (int c = 15; c >= 0; --c) table.push_back({vga(c).r, vga(c).g, vga(c).b});
    std::vector<Rgba8> pixels;
    // The picture is as wide as the table is long, so each row runs through it once and column x
    // holds entry x.
    for (int i = 0; i < 17 * 3; ++i) pixels.push_back({table[i % 17].r, table[i % 17].g, table[i % 17].b, 255});
    ASSERT_NO_FATAL_FAILURE(
        outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("DIXSEPT.PNG"), 17, 3, pixels, table));
    const auto converted = run({"convert", at("DIXSEPT.PNG").string()});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Bytes sprite = layout::readBytes(at("DIXSEPT.spt"));
    // Column 0, the odd blue, goes to register 1, as does column 15 with the standard blue. Column
    // 1 goes to 15, and column 16 to 0, though its entry number would not even fit in four bits.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(layout::arrayPixel(sprite, x, y), x == 0 ? 1 : 16 - x) << x << "," << y;
}

TEST_F(Pictures, AColourThePaletteLacksIsRefusedUnlessNearestTakesIt)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // Every standard colour but light magenta and yellow (13, 14), and orange twice.
    std::vector<Rgba8> pixels;
    // Leaving out 13 and 14 lets the same picture be converted later with palettes in which orange
    // has replaced one or both of them.
    for (int i = 0; i < 16 * 5; ++i) pixels.push_back(vga(i % 16 == 13 || i % 16 == 14 ? 15 : i % 16));
    // Orange lies at (12, 3) and (1, 4). The refusal has to name the first in reading order, not
    // the one further left.
    pixels[3 * 16 + 12] = {0xFF, 0x80, 0x00, 255};
    pixels[4 * 16 + 1] = {0xFF, 0x80, 0x00, 255};
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("ORANGE.PNG"), 16, 5, pixels));
    // Listed before the refusal, to show afterwards that it left no sprite, mask or partial file
    // behind.
    const auto before = dir.files();
    const auto refused = run({"convert", "--mask", at("ORANGE.PNG").string()});
    EXPECT_EQ(refused.status, 1);
    // The whole text is compared, so a second complaint about the other orange pixel would fail
    // here.
    EXPECT_EQ(refused.errors, "sprite12 convert : " + at("ORANGE.PNG").string() +
                                  " : couleur #FF8000 absente de la palette, en (12, 3) : essayez --dither, ou sprite12 palette "
                                  "pour choisir les registres\n");
    EXPECT_EQ(dir.files(), before);

    const auto nearest = run({"convert", "--mask", "--nearest", at("ORANGE.PNG").string()});
    ASSERT_EQ(nearest.status, 0) << nearest.errors;
    EXPECT_NE(nearest.errors.find("2 pixels ont pris la couleur la plus proche de la palette"), std::string::npos)
        << nearest.errors;
    // (63, 32, 0) in six bits: the nearest of the standard colours by ΔE, lowest index on a tie.
    const rt::Palette standard = rt::standardPalette();
    // The strict comparison below moves on only for a smaller distance, so of two equally near
    // colours the lower index stays.
    int best = 0;
    const auto distance = [](rt::Rgb6 a, rt::Rgb6 b) {
        return deltae::distance(deltae::labOf6(a.r, a.g, a.b), deltae::labOf6(b.r, b.g, b.b));
    };
    for (int i = 0; i < 16; ++i)
        if (distance(standard[i], {63, 32, 0}) < distance(standard[best], {63, 32, 0})) best = i;
    EXPECT_EQ(layout::arrayPixel(layout::readBytes(at("ORANGE.spt")), 12, 3), best);

    // A palette that has the colour takes it exactly: a PNG with a table, then
    // a bitmap that holds it twice, where the lower register wins.
    std::vector<Rgba8> swatches;
    // The standard colours with orange in place of 14. The table is taken from the same list, so
    // entry i of the PNG is meant for register i.
    for (int i = 0; i < 16; ++i) swatches.push_back(i == 14 ? Rgba8{0xFF, 0x80, 0x00, 255} : vga(i));
    std::vector<outside::Rgb8> table;
    for (const auto& c : swatches) table.push_back({c.r, c.g, c.b});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", dir.path() / "PAL.PNG", 16, 1,
                                               swatches, table));
    const auto own = run({"convert", "--palette", (dir.path() / "PAL.PNG").string(), at("ORANGE.PNG").string()});
    ASSERT_EQ(own.status, 0) << own.errors;
    // The same sprite file as before, written again: 14 is the exact match, found without
    // --nearest.
    EXPECT_EQ(layout::arrayPixel(layout::readBytes(at("ORANGE.spt")), 12, 3), 14);
    auto twice = tools::vgaPalette();
    // The components stand in the blue, green, red order of a bitmap's table, so this is the
    // #FF8000 of the picture, in registers 13 and 14 alike.
    twice[13] = twice[14] = {0x00, 0x80, 0xFF};
    // One pixel is enough, since only the table counts for --palette.
    tools::writeFile(dir.path() / "DEUX.BMP", tools::bmp4(1, 1, {0}, twice));
    const auto lower = run({"convert", "--palette", (dir.path() / "DEUX.BMP").string(), at("ORANGE.PNG").string()});
    ASSERT_EQ(lower.status, 0) << lower.errors;
    EXPECT_EQ(layout::arrayPixel(layout::readBytes(at("ORANGE.spt")), 12, 3), 13);
}

// A palette PNG of `width` x `height` in the 16 standard colours, written
// from the format's description.
std::string standardPng(std::uint32_t width, std::uint32_t height)
{
    std::string table;
    // Three bytes an entry, 48 in all, in the red, green, blue order PNG asks for.
    for (int i = 0; i < 16; ++i) table += {static_cast<char>(vga(i).r), static_cast<char>(vga(i).g), static_cast<char>(vga(i).b)};
    // Eight bits a sample and colour type 3, indices into a palette. The format wants PLTE ahead
    // of the first IDAT.
    return testpng::pngFile(testpng::header(width, height, 8, 3) + testpng::chunk("PLTE", table) +
                            testpng::chunk("IDAT", testpng::compressed(height, [&](std::uint32_t y) {
                                // Each row of a PNG starts with its filter type; 0 means the bytes
                                // that follow are stored as they are.
                                std::string row(1, '\0');
                                // Squares of 16x16 in one colour each: (40, 20) gives 2 + 1,
                                // colour 3. A 16x16 grid thus cuts the picture into plain frames.
                                for (std::uint32_t x = 0; x < width; ++x) row += static_cast<char>((x / 16 + y / 16) % 16);
                                return row;
                            })));
}

// 4096x4096 at 16 bits a sample, 100 MB of pixels in less than 1 MB of file:
// each command refuses it by the size its own use allows, from its header,
// as it refuses the same header with no pixels after it.
TEST_F(Pictures, AHugePngIsRefusedFromItsHeaderByTheLimitOfEachCommand)
{
    // Type 2 is red, green and blue, six bytes a pixel at this depth. A row is 1 + 6 * 4096 =
    // 24577 bytes.
    const std::string header = testpng::header(4096, 4096, 16, 2);
    // The stream is a temporary, destroyed at the end of the statement. That closes the file, so
    // the commands below find it complete.
    std::ofstream(at("ENORME.PNG"), std::ios::binary) << testpng::pngFile(
        header + testpng::chunk("IDAT", testpng::compressed(4096, [](std::uint32_t) { return std::string(1 + 6 * 4096, '\0'); })));
    // Ends right after the header. A command that went on to the pixels would have nothing to
    // read, so the same refusal for both files shows that the header was enough.
    std::ofstream(at("ENTETE.PNG"), std::ios::binary) << testpng::kSignature + header;
    fixtures::writeBitmap(at("BALLE.BMP"), fixtures::stripes(23, 23));
    ASSERT_EQ(run({"convert", "--mask", at("BALLE.BMP").string()}).status, 0);
    const std::string screen = "image de 4096x4096 : plus grande que l'écran (640x480)";
    // Each side is below 32767, but 4096 * 4096 is 16777216 pixels, so it is the second limit that
    // refuses the picture.
    const std::string sheet = "image de 4096x4096 : trop grande (au plus 32767x32767 et 1310720 pixels)";
    for (const auto& huge : {at("ENORME.PNG"), at("ENTETE.PNG")}) {
        SCOPED_TRACE(huge.filename().string());
        // The grid is judged before the sheet: 4096 / 15 leaves 1, and a frame 512 high does not
        // fit in 480 rows, so these two are refused for the grid although the picture is over the
        // limit as well.
        const struct {
            std::vector<std::string> args;
            std::string refusal;
        } cases[] = {
            {{"convert", huge.string()}, screen},
            {{"convert", "--grid", "16x16", huge.string()}, sheet},
            {{"convert", "--grid", "16x15", huge.string()}, "image de 4096x4096 : pas un nombre entier de cases de 16x15"},
            {{"convert", "--grid", "512x512", huge.string()}, "case de 512x512 : plus grande que l'écran (640x480)"},
            {{"info", huge.string()}, sheet},
            {{"info", "--basic", huge.string()}, sheet},
            {{"convert", "--palette", huge.string(), at("BALLE.BMP").string()}, sheet},
            {{"render", at("BALLE.spt").string(), "--over", huge.string(), "--mask", at("BALLE.msk").string(), "-o",
              (dir.path() / "r.png").string()},
             screen},
        };
        for (const auto& c : cases) {
            const auto result = run(c.args);
            EXPECT_EQ(result.status, 1) << c.args[1];
            EXPECT_NE(result.errors.find(c.refusal), std::string::npos) << result.errors;
        }
    }

    // A sheet of as many pixels as the limit is taken, one more row of frames is not.
    std::ofstream(at("GRANDE.PNG"), std::ios::binary) << standardPng(1280, 1024);
    // 1280 * 1024 is exactly 1310720, so the limit itself is still allowed.
    const auto taken = run({"convert", "--grid", "16x16", at("GRANDE.PNG").string()});
    ASSERT_EQ(taken.status, 0) << taken.errors;
    // 80 frames across and 64 down, 5120 arrays of 132 bytes.
    EXPECT_EQ(static_cast<long>(std::filesystem::file_size(at("GRANDE.spt"))), 80 * 64 * layout::arrayBytes(16, 16));
    // Sixteen rows more make 1331200 pixels. 1040 is 65 * 16, so the grid still fits and only the
    // size can be the reason for the refusal.
    std::ofstream(at("GRANDE.PNG"), std::ios::binary) << standardPng(1280, 1040);
    EXPECT_NE(run({"convert", "--grid", "16x16", at("GRANDE.PNG").string()}).errors.find(
                  "image de 1280x1040 : trop grande (au plus 32767x32767 et 1310720 pixels)"),
              std::string::npos);
}

// The PALETTE lines of the sample PAL.BMP: its table, six bits a component.
TEST(InfoBasic, PaletteLinesGiveThePicturesTableInSixBits)
{
    const std::filesystem::path palBmp = std::filesystem::path(SPRITE12_SOURCE_DIR) / "SPRITES" / "PAL.BMP";
    const Bytes bytes = layout::readBytes(palBmp);
    const auto basic = command(palBmp.parent_path().parent_path(), {"info", "--basic", palBmp.string()});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    // The file header takes 14 bytes and the next header begins with its own length, so the table
    // follows at the sum of the two: 54 when that length is 40.
    const std::size_t table = 14 + layout::le32(bytes, 14);
    std::istringstream lines(basic.out);
    int seen = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("PALETTE ")) continue;
        // An entry has four bytes, blue, green, red and one unused. The count of lines seen is
        // also the register expected next, so the lines must come in order from 0.
        const std::size_t at = table + 4 * seen;
        const long code = 65536L * (bytes[at] >> 2) + 256L * (bytes[at + 1] >> 2) + (bytes[at + 2] >> 2);
        // The space at the end closes the number; without it an expected 42 would also accept 420.
        EXPECT_TRUE(line.starts_with("PALETTE " + std::to_string(seen) + ", " + std::to_string(code) + " ")) << line;
        ++seen;
    }
    // Without this count, a listing with no PALETTE line at all would pass.
    EXPECT_EQ(seen, 16) << basic.out;
}

// DATA lines read back as QuickBASIC reads them give the file's words.
TEST(InfoData, TheWordsReadBackAreTheFilesWords)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    // The --bsave file has the same name, hence a directory of its own.
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(),
                                   (dir.path() / "BALLE.BMP").string()}).status, 0);
    // The plain file is the measure for both rounds, so nothing that --bsave adds around the array
    // may turn up in the DATA lines.
    const Bytes file = layout::readBytes(dir.path() / "BALLE.spt");
    for (const auto& given : {dir.path() / "BALLE.spt", dir.path() / "b" / "BALLE.spt"}) {
        SCOPED_TRACE(given.string());
        const auto data = command(dir.path(), {"info", "--data", given.string()});
        ASSERT_EQ(data.status, 0) << data.errors;
        std::vector<int> words;
        std::istringstream lines(data.out);
        for (std::string line; std::getline(lines, line);) {
            // Checked before the filter, so the limit of 80 columns holds for the whole listing
            // and not just for DATA.
            EXPECT_LE(line.size(), 80u) << line;
            if (!line.starts_with("DATA ")) continue;
            std::istringstream values(line.substr(5));
            for (std::string value; std::getline(values, value, ',');) {
                ASSERT_TRUE(value.starts_with("&H")) << value;
                // Read into a long, since FFFF does not fit in 16 signed bits. The cast then gives
                // the value a BASIC INTEGER takes: &HFFFF becomes -1, &H7FFF stays 32767.
                const long unsigned16 = std::stol(value.substr(2), nullptr, 16);
                ASSERT_LE(unsigned16, 0xFFFF);
                words.push_back(static_cast<std::int16_t>(unsigned16));
            }
        }
        // Two bytes a word and none left over. This comes before the loop, which reads the file at
        // each position of the list.
        ASSERT_EQ(words.size() * 2, file.size());
        for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(words[i], layout::word(file, i)) << i;
        const std::string last = std::to_string(words.size() - 1);
        EXPECT_NE(data.out.find("DIM BalleSpr(0 TO " + last + ") AS INTEGER\n"), std::string::npos) << data.out;
        EXPECT_NE(data.out.find("RESTORE BalleSprDonnees\nFOR i% = 0 TO " + last + ": READ BalleSpr(i%): NEXT i%\n"),
                  std::string::npos) << data.out;
        // The label must stand directly before the first DATA line, so that RESTORE sets READ to
        // the first word.
        EXPECT_NE(data.out.find("\nBalleSprDonnees:\nDATA "), std::string::npos) << data.out;
    }
    // A picture is not an array yet, so --data refuses it and names what it does accept.
    const auto picture = command(dir.path(), {"info", "--data", (dir.path() / "BALLE.BMP").string()});
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.errors.find("--data va avec les sprites et les masques"), std::string::npos) << picture.errors;
}

}  // namespace
