// sprite12 convert: the interactive conversion's bytes without the screen,
// the files it refuses, BSAVE's header and the progress line; pictures from
// today's editors and bitmaps as editors write them, sheets and the frames
// of GIFs and Aseprite files, their colours kept, mapped, dithered or keyed,
// and their transparency.
#include "commands/convert.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "aseprite_writer.h"
#include "command_test.h"
#include "delta_e.h"
#include "dither.h"
#include "fixtures.h"
#include "handmade_bitmap.h"
#include "harness.h"
#include "layout.h"
#include "machine/screen.h"
#include "outside_writers.h"
#include "png_writer.h"
#include "quickbasic_listing.h"
#include "walk.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using bmpfile::Handmade;
using bmpfile::bytesOf;
using bmpfile::kRleStream;
using bmpfile::packedRows;
using bmpfile::put32;
using bmpfile::rlePicture;
using bmpfile::uncompressed;
using bmpfile::vgaTable;
using dithertest::Dither;
using dithertest::ramp;
using fixtures::command;
using fixtures::vga;
using outside::Rgb8;
using outside::Rgba8;
using walk::Animation;
using walk::AsepriteWalk;
using walk::drawn;
using walk::kFrames;
using walk::kHeight;
using walk::kWidth;

// The colour of a sprite pixel through the bitmap's own colour table, against
// the colour the picture was drawn in: whatever indices ppmtobmp chose.
void expectOwnColours(const Bytes& sprite, const Bytes& bitmap, const fixtures::Picture& picture)
{
    // The local table hides the function of the same name brought in above: inside this function
    // vga[i] is a six-bit register value, which rt::to8bit must widen before it can be compared
    // with the bytes of the file.
    const rt::Palette vga = rt::standardPalette();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // A bitmap with a 40-byte header has its colour table at 14 + 40 = 54, four bytes an
            // entry, stored blue, green, red and a spare byte. Index 3 starts at 66, so its red is
            // byte 68. The fixed 54 makes this check fit such bitmaps alone; tableColour further
            // down reads the header size instead.
            const std::size_t entry = 54 + 4 * static_cast<std::size_t>(layout::arrayPixel(sprite, x, y));
            const rt::Rgb6 want = vga[picture.at(x, y)];
            ASSERT_EQ(bitmap.at(entry + 2), rt::to8bit(want.r)) << x << "," << y;
            ASSERT_EQ(bitmap.at(entry + 1), rt::to8bit(want.g)) << x << "," << y;
            ASSERT_EQ(bitmap.at(entry), rt::to8bit(want.b)) << x << "," << y;
        }
}

// What convert says of a bitmap whose table holds, at the indices its pixels
// use but for 0 (the transparent one), other colours than the standard
// PAL.BMP: nothing when there is none, else the registers that differ.
std::string tableWarning(const Bytes& bitmap, const std::filesystem::path& file)
{
    // As in expectOwnColours, this table hides the function vga, and its entries are in six bits,
    // which is why the bytes of the file are shifted before the comparison below.
    const rt::Palette vga = rt::standardPalette();
    std::vector<bool> used(16);
    // Width and height are the 32-bit fields at 18 and 22. A row of 4-bit pixels is padded to four
    // bytes, so eight pixels fill one unit: 9 pixels take (9 + 7) / 8 * 4 = 8 bytes. The height is
    // used as a positive count; the order of the rows does not matter, since the loop below
    // gathers a set of indices.
    const long width = layout::le32(bitmap, 18), height = layout::le32(bitmap, 22), rowBytes = (width + 7) / 8 * 4;
    const long pixels = layout::le32(bitmap, 10);
    // Two pixels share a byte, the left one in the high half. The shift is done before the mask: a
    // byte 5Ch gives 5 for an even x and 12 for an odd one. Stopping at the width leaves the
    // padding of the row out, whose bits would otherwise count as used colours.
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) used[bitmap.at(pixels + y * rowBytes + x / 2) >> (x % 2 ? 0 : 4) & 15] = true;
    std::vector<int> differing;
    // Starts at 1 because colour 0 of a 4-bit bitmap is transparent: whatever its entry holds, the
    // sprite does not show it.
    for (int i = 1; i < 16; ++i) {
        const std::size_t entry = 54 + 4 * static_cast<std::size_t>(i);
        // Compared in six bits, as the registers hold them: A8h and AAh both give 42, so a
        // difference that the shift drops is not one the message may name. An entry that no pixel
        // uses is left out even when its colour differs.
        if (used[i] && rt::Rgb6{static_cast<std::uint8_t>(bitmap.at(entry + 2) >> 2), static_cast<std::uint8_t>(bitmap.at(entry + 1) >> 2),
                                static_cast<std::uint8_t>(bitmap.at(entry) >> 2)} != vga[i])
            differing.push_back(i);
    }
    // An empty text stands for no message at all, so that the caller can compare the whole of what
    // convert printed with this result in both cases.
    if (differing.empty()) return "";
    std::string list;
    // The first number is tested first, so a single register gets no separator; the last of
    // several gets " et ". Registers 1, 4 and 9 read "1, 4 et 9".
    for (std::size_t i = 0; i < differing.size(); ++i)
        list += (i == 0 ? "" : i + 1 == differing.size() ? " et " : ", ") + std::to_string(differing[i]);
    // Built whole, with the path in both places and the final line feed, since the test compares
    // the complete output and not a part of it.
    return "sprite12 convert : " + file.string() + " : sa table diffère de la palette de SPRITES/PAL.BMP " +
           (differing.size() > 1 ? "aux registres " : "au registre ") + list +
           " : le jeu les montrera dans les couleurs de sa palette ; essayez --palette SPRITES/PAL.BMP (chaque pixel "
           "au registre de sa couleur), ou les lignes PALETTE de sprite12 info --basic " + file.string() + "\n";
}

// Takes one bitmap through both ways in: the keys of the interactive program, then the command,
// and compares the files byte for byte. The widths stand on both sides of multiples of eight (7,
// 8, 9, then 15, 16, 17, then 32, 33), where the padding of the bitmap's rows and of the sprite's
// planes changes.
TEST(Convert, WritesTheBytesOfTheInteractiveConversionOfNetpbmBitmaps)
{
    if (!outside::have(outside::Writer::Ppmtobmp)) GTEST_SKIP() << "ppmtobmp (Debian package netpbm) is not installed";
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1, 1}, {2, 3}, {6, 5}, {7, 2}, {8, 8}, {9, 4}, {15, 3}, {16, 16}, {17, 9}, {23, 23}, {32, 32},
             {33, 7}, {100, 50}, {201, 12}, {255, 128}}) {
        // Names the size in the message of a failure, since the loop runs the same assertions for
        // fifteen sizes.
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        const auto sprites = dir.path() / "SPRITES";
        const fixtures::Picture picture = fixtures::stripes(width, height);
        ASSERT_NO_FATAL_FAILURE(
            outside::writeBmp4(sprites / "IMAGE.BMP", width, height, picture.pixels, tools::vgaPalette()));

        // The keys that straighten the picture depend on its width, so they are worked out for
        // this size. The files are named after what was typed, image.spt in small letters, while
        // the command further down names its own after the bitmap, IMAGE.spt.
        auto interactive = harness::run(dir.path(), "4image{Enter}" + layout::straighteningKeys(width) + "{Enter}x");
        ASSERT_EQ(interactive->status, 3) << interactive->errors;
        // A key left over would mean that the program stopped at another point than the script
        // expects, and the files read next would not come from the steps intended.
        ASSERT_EQ(interactive->host.keysLeft(), 0u);
        const Bytes keyedSprite = layout::readBytes(sprites / "image.spt");
        const Bytes keyedMask = layout::readBytes(sprites / "image.msk");

        // The command writes to a folder of its own, so its files cannot be mistaken for those
        // that the keys left in SPRITES.
        const auto out = dir.path() / "out";
        std::filesystem::create_directories(out);
        const auto result = command(dir.path(), {"convert", "--mask", "--out", out.string(), (sprites / "IMAGE.BMP").string()});
        ASSERT_EQ(result.status, 0) << result.errors;
        // ppmtobmp orders its table as it likes: the game shows those colours wrong.
        EXPECT_EQ(fixtures::besidesColourZero(result.errors), tableWarning(layout::readBytes(sprites / "IMAGE.BMP"), sprites / "IMAGE.BMP"));
        const Bytes sprite = layout::readBytes(out / "IMAGE.spt");
        // Equal bytes would also come out if both ways made the same mistake. The size and the
        // colours checked after this tie the sprite to the picture that was drawn.
        EXPECT_EQ(sprite, keyedSprite);
        EXPECT_EQ(layout::readBytes(out / "IMAGE.msk"), keyedMask);
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(width, height));
        ASSERT_NO_FATAL_FAILURE(expectOwnColours(sprite, layout::readBytes(sprites / "IMAGE.BMP"), picture));
    }
}

// Bytes after the pixel rows are neither drawn nor converted, in the viewer as
// in convert: the files hold the picture alone.
TEST(Convert, BytesAfterThePixelRowsAreNeitherDrawnNorConverted)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    auto bytes = tools::bmp4(10, 3, fixtures::stripes(10, 3).pixels, tools::vgaPalette());
    // A row of 10 pixels takes 8 bytes, so the picture is 24 bytes long and these three make no
    // row of their own. A reader that worked from the size of the file rather than from width and
    // height would take them in.
    bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF});
    tools::writeFile(dir.path() / "SPRITES" / "PLUS.BMP", bytes);
    auto interactive = harness::run(dir.path(), "4plus{Enter}{Right*4}{Enter}x");
    ASSERT_EQ(interactive->status, 3) << interactive->errors;
    std::filesystem::create_directories(dir.path() / "out");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", (dir.path() / "out").string(),
                                   (dir.path() / "SPRITES/PLUS.BMP").string()}).status, 0);
    const Bytes sprite = layout::readBytes(dir.path() / "out/PLUS.spt");
    EXPECT_EQ(sprite, layout::readBytes(dir.path() / "SPRITES/plus.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "out/PLUS.msk"), layout::readBytes(dir.path() / "SPRITES/plus.msk"));
    // The picture is compared too, and not just the two sprites with one another: the viewer and
    // the command could both have taken the extra bytes in the same way.
    const auto picture = fixtures::stripes(10, 3).pixels;
    EXPECT_EQ(layout::arrayPixels(sprite), std::vector<int>(picture.begin(), picture.end()));
}

TEST(Convert, WritesBesideEachBitmapAndTheMaskOnlyWhenAsked)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "a" / "UN.BMP", fixtures::stripes(5, 2));
    fixtures::writeBitmap(dir.path() / "b" / "deux.bmp", fixtures::stripes(9, 3));
    const auto result = command(dir.path(), {"convert", (dir.path() / "a/UN.BMP").string(), (dir.path() / "b/deux.bmp").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a", "a/UN.BMP", "a/UN.spt", "b", "b/deux.bmp", "b/deux.spt"}));

    // Row 1 of the stripes starts at colour 3, so its five pixels are 3 to 7. Reading the second
    // row and not the first shows that the rows of the sprite were laid out one after the other
    // correctly.
    const Bytes sprite = layout::readBytes(dir.path() / "a/UN.spt");
    for (int x = 0; x < 5; ++x) EXPECT_EQ(layout::arrayPixel(sprite, x, 1), (x + 3) % 16);
}

// The refused files stand between two good ones on the command line. The last one converted shows
// that a refusal does not end the run, and the exit status of 1 that it is not forgotten either.
TEST(Convert, ReportsEachFileItCannotTakeAndConvertsTheOthers)
{
    harness::TempDir dir;
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(12, 4));
    fixtures::writeBitmap(dir.path() / "AUSSI.BMP", fixtures::stripes(3, 3));
    // Makes a valid 4x4 bitmap and writes over some of its bytes in place, so that one header
    // field is wrong and the rest stays right. The bytes must fit in the file from the offset on,
    // since nothing is inserted.
    const auto patched = [&](const char* name, std::size_t offset, std::vector<std::uint8_t> bytes) {
        auto file = tools::bmp4(4, 4, std::vector<std::uint8_t>(16, 1), tools::vgaPalette());
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(offset));
        tools::writeFile(dir.path() / name, file);
    };
    // Starts from an 8-bit bitmap and changes the depth field at 28 alone, a little-endian 16-bit
    // value whose low byte is enough to hold 16.
    auto sixteen = tools::bmpOtherDepth(8, 8, 8);
    sixteen[28] = 16;  // a depth the reader does not take
    tools::writeFile(dir.path() / "SEIZE.BMP", sixteen);
    // The width is the little-endian field at 18. Clearing its two low bytes turns 4 into 0 while
    // the height stays 4, hence the "0x4" in the reason expected.
    patched("LARGE0.BMP", 18, {0, 0});
    // The compression field at 30 is set to 1, RLE8, on a bitmap of 4 bits a pixel; the refusal
    // has to name the compression.
    patched("RLE8.BMP", 30, {1, 0, 0, 0});
    // One pixel wider than the 640 of the screen, the smallest width that breaks the limit.
    fixtures::writeBitmap(dir.path() / "ENORME.BMP", fixtures::stripes(641, 4));
    // A hundred zero bytes lack the signature of each format that convert knows, so the refusal
    // speaks of an unknown format and not of a damaged bitmap.
    tools::writeFile(dir.path() / "COURT.BMP", std::vector<std::uint8_t>(100, 0));
    // 16 pixels of 4 bits make rows of 8 bytes, 128 in all. Eight bytes less is one whole row
    // gone: the 120 against 128 of the message.
    auto cut = tools::bmp4(16, 16, std::vector<std::uint8_t>(256, 2), tools::vgaPalette());
    cut.resize(cut.size() - 8);
    tools::writeFile(dir.path() / "COUPE.BMP", cut);
    fixtures::writeBitmap(dir.path() / "GROS.BMP", fixtures::stripes(256, 256));  // 32768 pixel bytes

    struct Case {
        const char* name;
        const char* reason;
    };
    const Case refused[] = {
        {"SEIZE.BMP", "16 bits par pixel non pris en charge"},
        {"LARGE0.BMP", "image de 0x4"},
        {"RLE8.BMP", "compression RLE8 non prise en charge"},
        {"ENORME.BMP", "image de 641x4 : plus grande que l'écran (640x480)"},
        {"COURT.BMP", "ce n'est pas une image (BMP, PNG, GIF ou Aseprite) mais un fichier d'un format inconnu"},
        {"COUPE.BMP", "fichier tronqué : 120 octets d'image pour 16x16, il en faut 128"},
        {"GROS.BMP", "32768 octets d'image : au plus 32767"},
        {"ABSENT.BMP", "fichier introuvable"},
    };
    // The order of the refused files here is the order in which their lines are read back below,
    // so both come from the same table.
    std::vector<std::string> args{"convert", "--mask", at("BON.BMP")};
    for (const auto& c : refused) args.push_back(at(c.name));
    args.push_back(at("AUSSI.BMP"));
    // Taken once the inputs are in place and before the run, so that the difference afterwards is
    // what convert itself wrote.
    const auto before = dir.files();
    const auto result = command(dir.path(), args);
    EXPECT_EQ(result.status, 1);

    // The two good bitmaps use colour 0 and get a line saying so, which is taken out first. What
    // is left must be one line for each refused file, in the order of the arguments, and then
    // nothing.
    std::istringstream lines(fixtures::besidesColourZero(result.errors));
    std::string line;
    for (const auto& c : refused) {
        ASSERT_TRUE(std::getline(lines, line)) << c.name;
        EXPECT_NE(line.find(at(c.name)), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "one line for each refused file: " << line;

    // Four new names and no more: a refused bitmap that had left an empty or half-written file
    // would show here. The list is sorted because the comparison goes position by position.
    auto after = before;
    for (const char* made : {"AUSSI.msk", "AUSSI.spt", "BON.msk", "BON.spt"}) after.push_back(made);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(dir.files(), after) << "only the good bitmaps give files";
    // The good bitmaps alone give 0, so the 1 above came from the refused files. The run also
    // finds the sprites of the first one in place and has to accept writing them again.
    EXPECT_EQ(command(dir.path(), {"convert", at("BON.BMP"), at("AUSSI.BMP")}).status, 0);
}

// The two runs differ in --bsave and in their folder and in nothing else, so what sets the files
// apart is the work of that option.
TEST(Convert, BsaveFilesCarryTheSevenByteHeaderBeforeTheSameWords)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    const auto plain = dir.path() / "plain", saved = dir.path() / "bsave";
    std::filesystem::create_directories(plain);
    std::filesystem::create_directories(saved);
    const std::string bitmap = (dir.path() / "BALLE.BMP").string();
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", plain.string(), bitmap}).status, 0);
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--bsave", "--out", saved.string(), bitmap}).status, 0);

    for (const char* name : {"BALLE.spt", "BALLE.msk"}) {
        const Bytes words = layout::readBytes(plain / name), file = layout::readBytes(saved / name);
        ASSERT_EQ(words.size(), 280u);  // 4 + 4*23*3
        ASSERT_EQ(file.size(), 287u);
        // FDh, segment 0, offset 0, 280 = 0118h bytes that follow.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{0xFD, 0, 0, 0, 0, 0x18, 0x01})) << name;
        EXPECT_EQ(Bytes(file.begin() + 7, file.end()), words) << name;
    }
}

// BSAVE counts its bytes in 16 bits and one array holds 32,767 words at
// most: two frames of 255x255 (32,644 words) fit in one file, a third goes
// in a second part, whose BSAVE file counts its own bytes.
TEST(Convert, ASheetNoArrayHoldsGoesInPartsEachOneSegment)
{
    // Four rounds: two and three frames, each with and without the BSAVE header. One frame of
    // 255x255 takes 4 + 4 * 32 * 255 = 32,644 bytes, or 16,322 words, so three take the 48,966
    // words that the warning names.
    for (const bool bsave : {false, true})
        for (const auto& [frames, parts] : {std::pair{2, 1}, std::pair{3, 2}}) {
            SCOPED_TRACE(std::to_string(frames) + (bsave ? " --bsave" : ""));
            harness::TempDir dir;
            // Three frames make a sheet 765 pixels wide, more than the 640 of the screen, and the
            // run must still give 0: with --grid it is the cell that has to fit the screen, not
            // the sheet.
            fixtures::writeBitmap(dir.path() / "PLANCHE.BMP", fixtures::stripes(255 * frames, 255));
            std::vector<std::string> args{"convert", "--grid", "255x255", (dir.path() / "PLANCHE.BMP").string()};
            // The option goes in right after the word convert, ahead of the file name.
            if (bsave) args.insert(args.begin() + 1, "--bsave");
            const auto converted = command(dir.path(), args);
            EXPECT_EQ(converted.status, 0) << converted.errors;
            const std::string warning = "48966 mots, plus que les 32767 d'un tableau de QuickBASIC (64 Ko) : en 2 parties";
            // The two sides are compared as truths, so the warning must be there for three frames
            // and must be absent for two.
            EXPECT_EQ(converted.errors.find(warning) != std::string::npos, parts > 1) << converted.errors;
            EXPECT_EQ(std::filesystem::exists(dir.path() / "PLANCHE1.spt"), parts > 1);
            const long frameBytes = layout::arrayBytes(255, 255), header = bsave ? 7 : 0;
            for (int part = 0; part < parts; ++part) {
                // The first part keeps the plain stem and the second adds 1 to it: PLANCHE.spt,
                // then PLANCHE1.spt.
                const auto file = dir.path() / ("PLANCHE" + (part == 0 ? std::string() : std::to_string(part)) + ".spt");
                const Bytes bytes = layout::readBytes(file);
                // Part 0 holds two frames and part 1 the one left over. With two frames in all,
                // the loop stops after part 0.
                const long held = part == 0 ? std::min(frames, 2) : frames - 2;
                ASSERT_EQ(static_cast<long>(bytes.size()), header + held * frameBytes) << file;
                // With its header the fullest part takes 7 + 2 * 32,644 = 65,295 bytes, just under
                // what 16 bits can count.
                EXPECT_LE(bytes.size(), 65535u) << file;
                if (bsave) EXPECT_EQ(layout::le16(bytes, 5), held * frameBytes) << file;
                // Both kinds of listing must take a part as a complete file. A part cut inside a
                // frame, or one too large for an array, would be cause for a note of warning in
                // the listing.
                for (const char* kind : {"--basic", "--data"}) {
                    const auto lines = command(dir.path(), {"info", kind, file.string()});
                    EXPECT_EQ(lines.status, 0) << lines.errors;
                    EXPECT_EQ(lines.out.find("' Attention : "), std::string::npos) << kind << "\n" << lines.out.substr(0, 400);
                }
            }
        }
}

// 200 frames of 64x64, each telling its number in white and black blocks
// over a colour of its own: 1,026 words a frame, 31 frames a part, 7 parts.
// Every part is read by the test's own reader, and frame k found in part
// k / 31 at frame k mod 31 is the frame the test cut from its own picture.
TEST(Convert, TwoHundredFramesOf64x64GoInSevenPartsOfWholeFrames)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // These hide the constants of the walk animation that have the same names. 31 frames is the
    // whole part of 32,767 / 1,026, and 200 frames at 31 a part need seven parts, the last with
    // 200 - 6 * 31 = 14.
    constexpr int kFrames = 200, kAcross = 20, kSide = 64, kPerPart = 31, kParts = 7;
    // The top half writes k in binary, one block of 8 pixels for each bit, white for 1, lowest bit
    // on the left; eight bits are enough for 200 frames. Frame 5 has blocks 0 and 2 white. The
    // bottom half takes one of the colours 1 to 14, which is 6 for frame 5.
    const auto colourOf = [](int k, int x, int y) { return y < kSide / 2 ? ((k >> (x / 8)) & 1 ? 15 : 0) : 1 + k % 14; };
    std::vector<Rgba8> sheet;
    // The sheet is 20 frames across and 10 down, numbered in reading order. Pixel (130, 70) lies
    // in row 1 and column 2, so it belongs to frame 1 * 20 + 2 = 22, at (2, 6) inside it.
    for (int y = 0; y < kSide * (kFrames / kAcross); ++y)
        for (int x = 0; x < kSide * kAcross; ++x)
            sheet.push_back(vga(colourOf(y / kSide * kAcross + x / kSide, x % kSide, y % kSide)));
    harness::TempDir dir;
    // The second copy has a stem of eight letters. A part number does not fit after it in a DOS
    // name, which the seven letters of the first stem would not show.
    const auto png = dir.path() / "PLANCHE.png", eight = dir.path() / "personna.png";
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", png, kSide * kAcross, kSide * kFrames / kAcross, sheet));
    std::filesystem::copy_file(png, eight);
    std::filesystem::create_directories(dir.path() / "dos");

    const auto plain = command(dir.path(), {"convert", "--mask", "--grid", "64x64", png.string()});
    ASSERT_EQ(plain.status, 0) << plain.errors;
    EXPECT_NE(plain.errors.find("205200 mots, plus que les 32767 d'un tableau de QuickBASIC (64 Ko) : en 7 parties de 31 images"
                                " au plus, chacune son fichier (PLANCHE.spt, PLANCHE1.spt, PLANCHE2.spt, PLANCHE3.spt,"
                                " PLANCHE4.spt, PLANCHE5.spt, PLANCHE6.spt)"),
              std::string::npos)
        << plain.errors;
    // One run writes both pictures, with header and DOS names, to a folder apart. Their parts must
    // not collide: PLANCHE1 and PERSONN1 are different names.
    const auto saved = command(dir.path(), {"convert", "--mask", "--grid", "64x64", "--bsave", "--dos-names", "--out",
                                            (dir.path() / "dos").string(), png.string(), eight.string()});
    ASSERT_EQ(saved.status, 0) << saved.errors;

    // 4 bytes of size and four planes of 8 bytes a row over 64 rows give 4 + 4 * 8 * 64 = 2,052
    // bytes, the 1,026 words of the listing.
    const long frameBytes = layout::arrayBytes(kSide, kSide);
    ASSERT_EQ(frameBytes, 2052);
    std::map<int, int> registerOf;  // the test's colour index to the file's register, one to one
    // Three sets of files are read with one loop. The last value is the number of bytes before the
    // first array: none for the plain files, seven for those made with --bsave.
    for (const auto& [folder, stem, ext, header] :
         {std::tuple{dir.path(), std::string("PLANCHE"), std::string(".spt"), 0L},
          std::tuple{dir.path() / "dos", std::string("PLANCHE"), std::string(".SPT"), 7L},
          std::tuple{dir.path() / "dos", std::string("PERSONNA"), std::string(".SPT"), 7L}}) {
        for (int part = 0; part < kParts; ++part) {
            std::string name = stem;
            // The number takes the place of the eighth letter when there is one: PLANCHE gives
            // PLANCHE1, PERSONNA gives PERSONN1. Both stay within eight characters.
            if (part > 0) name = name.substr(0, 7) + std::to_string(part);
            EXPECT_LE(name.size(), 8u);
            const auto file = folder / (name + ext);
            SCOPED_TRACE(file.string());
            Bytes bytes = layout::readBytes(file);
            // The six first parts are full with 31 frames; the last holds the 14 that are left.
            const long held = part + 1 < kParts ? kPerPart : kFrames - kPerPart * (kParts - 1);
            ASSERT_EQ(static_cast<long>(bytes.size()), header + held * frameBytes);
            EXPECT_LE(bytes.size() - header, 2u * 32767);
            // The header is checked and then removed, so that the reading of the frames below
            // starts at the first array whatever the kind of file.
            if (header > 0) {
                EXPECT_LE(bytes.size(), 65535u);
                EXPECT_EQ(bytes[0], 0xFD);
                EXPECT_EQ(layout::le16(bytes, 5), bytes.size() - 7);
                bytes.erase(bytes.begin(), bytes.begin() + 7);
            }
            std::filesystem::path maskFile = file;
            maskFile.replace_extension(ext == ".spt" ? ".msk" : ".MSK");
            // The header has been taken off the sprite's bytes by now while the mask was read with
            // its own, hence the addition.
            EXPECT_EQ(layout::readBytes(maskFile).size(), bytes.size() + header) << maskFile;
            for (int i = 0; i < held; ++i) {
                const int k = part * kPerPart + i;
                const Bytes frame = layout::arrayAt(bytes, kSide, kSide, i);
                ASSERT_EQ(layout::word(frame, 0), kSide) << k;
                ASSERT_EQ(layout::word(frame, 1), kSide) << k;
                // Steps of 7 across blocks 8 pixels wide fall at least once in each of the eight
                // blocks (0, 7, 14, 21 up to 63), so the whole frame number is read without
                // looking at each pixel.
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; x += 7) {
                        // emplace leaves an entry that is already there untouched: the first pixel
                        // of a colour settles its register and the later ones must agree with it.
                        // The map lives across the three sets of files, so they must agree with
                        // one another too. A frame out of place shows another number and fails
                        // here.
                        const auto at = registerOf.emplace(colourOf(k, x, y), layout::arrayPixel(frame, x, y)).first;
                        ASSERT_EQ(layout::arrayPixel(frame, x, y), at->second) << "frame " << k << " at " << x << "," << y;
                    }
            }
        }
        // There must be no eighth part. The name is made by the same rule as above, with 7 as its
        // number.
        std::filesystem::path next = folder / ((stem.size() < 8 ? stem : stem.substr(0, 7)) + "7" + ext);
        EXPECT_FALSE(std::filesystem::exists(next)) << next;
    }
    // The map already gives one register for a colour. This is the other direction: as many
    // registers as colours, so two colours merged into one cannot pass for a right frame.
    std::set<int> registers;
    for (const auto& [colour, reg] : registerOf) registers.insert(reg);
    EXPECT_EQ(registers.size(), registerOf.size()) << "two colours of the picture went to one register";

    // The listing of the first part loads every part, and its table gives
    // each frame's part and first word: frame k read there is frame k.
    const auto listing = command(dir.path(), {"info", "--basic", (dir.path() / "PLANCHE.spt").string()});
    ASSERT_EQ(listing.status, 0) << listing.errors;
    EXPECT_EQ(quickbasic::listingFaults(listing.out), std::vector<std::string>{}) << listing.out;
    // The names of arrays in the listing follow the stem with one capital, Planche1Spr, while the
    // files keep theirs. For part k the CASE line must pair the sprite and the mask of the same
    // part.
    for (int part = 0; part < kParts; ++part) {
        const std::string stem = "Planche" + (part == 0 ? std::string() : std::to_string(part));
        const std::string file = "PLANCHE" + (part == 0 ? std::string() : std::to_string(part));
        EXPECT_NE(listing.out.find("ChargeSprite \"" + file + ".spt\", " + stem + "Spr()\n"), std::string::npos);
        EXPECT_NE(listing.out.find("ChargeSprite \"" + file + ".msk\", " + stem + "Msk()\n"), std::string::npos);
        EXPECT_NE(listing.out.find("CASE " + std::to_string(part) + ": AfficheSprite x%, y%, " + stem + "Spr(), " + stem +
                                   "Msk(), PlancheDebut(k)"),
                  std::string::npos)
            << listing.out;
    }
    const std::size_t label = listing.out.find("\nPlancheParties:\n");
    ASSERT_NE(label, std::string::npos) << listing.out;
    std::vector<long> table;
    // 17 is the length of the label with its two line feeds, so the reading starts at the first
    // line of the table.
    std::istringstream rows(listing.out.substr(label + 17));
    // Stops at the first line that is not DATA, so that other tables further down the listing are
    // not added to this one. Five characters are dropped before the numbers are cut at the commas.
    for (std::string row; std::getline(rows, row) && row.rfind("DATA ", 0) == 0;) {
        std::istringstream values(row.substr(5));
        for (std::string value; std::getline(values, value, ',');) table.push_back(std::stol(value));
    }
    // Two numbers for each frame, its part and the element where it starts.
    ASSERT_EQ(table.size(), 2u * kFrames);
    for (int k = 0; k < kFrames; ++k) {
        // The start counts words, not bytes. Frame 40 is the tenth of part 1, so it starts at word
        // 9 * 1,026 = 9,234, which is byte 18,468 of the file. A start that is no multiple of the
        // frame's words would fall inside a frame.
        const long part = table[2 * k], start = table[2 * k + 1];
        ASSERT_TRUE(part >= 0 && part < kParts && start >= 0 && start % (frameBytes / 2) == 0) << k;
        const Bytes bytes = layout::readBytes(dir.path() / ("PLANCHE" + (part == 0 ? std::string() : std::to_string(part)) + ".spt"));
        // Checked before the two iterators are made, since a start too near the end would take
        // them outside the bytes read.
        ASSERT_LE(static_cast<std::size_t>(2 * start + frameBytes), bytes.size()) << k;
        // The frame is found by the listing's numbers alone and not by k / 31, so this tests what
        // a game that follows the table would draw.
        const Bytes frame(bytes.begin() + 2 * start, bytes.begin() + 2 * start + frameBytes);
        for (int y = 0; y < kSide; y += 3)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(layout::arrayPixel(frame, x, y), registerOf.at(colourOf(k, x, y))) << "frame " << k << " at " << x << "," << y;
    }

    // --data of the first parts gives every part's arrays once, and the same table once.
    const auto data = command(dir.path(), {"info", "--data", (dir.path() / "PLANCHE.spt").string(),
                                           (dir.path() / "PLANCHE3.spt").string(), (dir.path() / "PLANCHE.msk").string()});
    ASSERT_EQ(data.status, 0) << data.errors;
    EXPECT_EQ(quickbasic::listingFaults(data.out), std::vector<std::string>{}) << data.out.substr(0, 2000);
    for (int part = 0; part < kParts; ++part)
        for (const char* kind : {"Spr", "Msk"}) {
            // The opening of the bounds is part of the text searched for, so the array of part 0,
            // PlancheSpr(, cannot be found in the name of another part.
            const std::string dim = "DIM Planche" + (part == 0 ? std::string() : std::to_string(part)) + kind + "(0 TO ";
            const std::size_t at = data.out.find(dim);
            EXPECT_NE(at, std::string::npos) << dim;
            EXPECT_EQ(data.out.find(dim, at + 1), std::string::npos) << dim;
        }
    const std::size_t dataLabel = data.out.find("\nPlancheParties:\n");
    ASSERT_NE(dataLabel, std::string::npos);
    EXPECT_EQ(data.out.find("\nPlancheParties:\n", dataLabel + 1), std::string::npos);
    // Takes the table from its heading comment to the next blank line. The search for the end
    // starts one character on, past the line feed that the heading was found with.
    const auto tableOf = [](const std::string& text) {
        const std::size_t from = text.find("\n' PLANCHE.spt et ses 6 autres parties");
        return from == std::string::npos ? std::string() : text.substr(from, text.find("\n\n", from + 1) - from);
    };
    // Two tables that were not found would both be empty and so equal; this rules that out before
    // the comparison.
    EXPECT_FALSE(tableOf(data.out).empty());
    EXPECT_TRUE(tableOf(data.out) == tableOf(listing.out)) << tableOf(data.out).substr(0, 600);

    // Each part is a sheet of its own for info.
    const auto described = command(dir.path(), {"info", (dir.path() / "PLANCHE6.spt").string()});
    EXPECT_EQ(described.status, 0) << described.errors;
    EXPECT_NE(described.out.find("14 tableaux complets de 1026 mots"), std::string::npos) << described.out;
}

// A folder bearing the mask's name makes that write fail whoever runs the test, with no need for a
// change of permissions.
TEST(Convert, AFailedWriteIsReportedAndLeavesTheOlderFileWhole)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "UN.BMP", fixtures::stripes(8, 2));
    fixtures::writeBitmap(dir.path() / "DEUX.BMP", fixtures::stripes(8, 2));
    std::filesystem::create_directories(dir.path() / "UN.msk");  // where the mask would go
    // A thousand bytes is far more than the 12 of the new sprite. Writing over the start of the
    // old file without shortening it would leave its tail, and the size checked below would show
    // it.
    const std::string older(1000, 'x');
    std::ofstream(dir.path() / "DEUX.spt", std::ios::binary) << older;

    const auto result = command(dir.path(), {"convert", "--mask", (dir.path() / "UN.BMP").string(),
                                             (dir.path() / "DEUX.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("UN.msk impossible : c'est un répertoire"), std::string::npos) << result.errors;
    EXPECT_EQ(layout::readBytes(dir.path() / "DEUX.spt").size(), 12u) << "a longer older file is replaced whole";
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "UN.msk"));
    // No temporary name may be left behind, either by the write that failed or by the one that
    // succeeded.
    for (const auto& f : dir.files()) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

// A picture's sprite and mask replace their older files together or not at
// all, and the line says what was kept; the other pictures are converted.
TEST(Convert, APictureWhoseFilesCannotAllBeWrittenKeepsItsOlderOnes)
{
    // Three ways for the pair to fail. With olderMask unset, a folder takes the mask's place and
    // the mask cannot be written; with it set, the file-size limit stops the sprite already.
    struct Case {
        const char* what;
        bool olderSprite, olderMask;  // no older mask: a folder where the mask goes
    };
    for (const Case c : {Case{"a folder where the mask goes", true, false}, Case{"nothing older", false, false},
                         Case{"both too large for the file-size limit", true, true}}) {
        SCOPED_TRACE(c.what);
        harness::TempDir dir;
        const auto at = [&](const char* name) { return dir.path() / name; };
        fixtures::writeBitmap(at("GRAND.BMP"), fixtures::stripes(255, 100));  // 12,804 bytes a file
        fixtures::writeBitmap(at("PETIT.BMP"), fixtures::stripes(8, 2));      // 12 bytes a file
        // Letters and lengths differ between the two, so files that were exchanged, shortened or
        // partly replaced would not compare equal.
        const std::string olderSprite(3000, 's'), olderMask(5000, 'm');
        // The older files are written before the limit is lowered: the 5,000 bytes of the mask
        // would themselves go past it.
        if (c.olderSprite) std::ofstream(at("GRAND.spt"), std::ios::binary) << olderSprite;
        if (c.olderMask) std::ofstream(at("GRAND.msk"), std::ios::binary) << olderMask;
        else std::filesystem::create_directories(at("GRAND.msk"));

        // Past the limit a write fails with EFBIG, as it would on a full disk.
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        // The limit belongs to the process, and the command runs inside this one, so it is lowered
        // just for the call and put back before the checks. 4,096 bytes lies between the 12 of the
        // small picture's files and the 12,804 of the large one's, so one passes and the other
        // fails.
        rlimit limit = before;
        limit.rlim_cur = 4096;
        // By default the signal sent at the limit ends the process. Ignored, it lets the write
        // return an error, which is the path to be tested.
        const auto xfsz = ::signal(SIGXFSZ, SIG_IGN);
        if (c.olderMask) ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = command(dir.path(), {"convert", "--mask", at("GRAND.BMP").string(), at("PETIT.BMP").string()});
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, xfsz);

        EXPECT_EQ(result.status, 1);
        // The file named in the message tells which write failed. Under the limit it is the
        // sprite, the first of the two; with a folder in the way the sprite could be written and
        // the mask could not.
        const std::string failed = at(c.olderMask ? "GRAND.spt" : "GRAND.msk").string();
        // Three endings: both older files stay, the older sprite alone stays, or there was nothing
        // before and nothing is left.
        const std::string kept = c.olderMask     ? "(l'ancienne paire est restée intacte)"
                                 : c.olderSprite ? "(l'ancien fichier " + at("GRAND.spt").string() + " est resté intact)"
                                                 : "(rien n'a été écrit pour cette image)";
        EXPECT_NE(result.errors.find(at("GRAND.BMP").string() + " : écriture de " + failed + " impossible : "),
                  std::string::npos)
            << result.errors;
        EXPECT_TRUE(fixtures::besidesColourZero(result.errors).ends_with(kept + "\n")) << result.errors;
        // One line for the whole picture, though two files were to be written and both may be too
        // large.
        EXPECT_EQ(std::ranges::count(fixtures::besidesColourZero(result.errors), '\n'), 1) << result.errors;
        // The contents are compared, not just the names: an older file opened for writing and then
        // given up would still exist, but empty. Where there was none, none may remain.
        if (c.olderSprite) EXPECT_EQ(layout::readBytes(at("GRAND.spt")), Bytes(olderSprite.begin(), olderSprite.end()));
        else EXPECT_FALSE(std::filesystem::exists(at("GRAND.spt")));
        if (c.olderMask) EXPECT_EQ(layout::readBytes(at("GRAND.msk")), Bytes(olderMask.begin(), olderMask.end()));
        else EXPECT_TRUE(std::filesystem::is_empty(at("GRAND.msk")));
        EXPECT_EQ(layout::readBytes(at("PETIT.spt")).size(), 12u) << "the other picture is converted";
        EXPECT_EQ(layout::readBytes(at("PETIT.msk")).size(), 12u);
        // Temporary files are looked for by the start of their name, which would show them in the
        // output folder after a failure.
        for (const auto& f : dir.files()) EXPECT_FALSE(f.starts_with(".sprite12-")) << f;
    }
}

// With --out, two bitmaps of the same stem from different folders come to the same X.spt. The
// pictures are 4 and 6 pixels wide, and the first word of a sprite is its width, so that one word
// tells whose file was kept.
TEST(Convert, TwoBitmapsNeverWriteTheSameFile)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "a" / "X.BMP", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "b" / "X.BMP", fixtures::stripes(6, 1));
    std::filesystem::create_directories(dir.path() / "out");
    const auto result = command(dir.path(), {"convert", "--out", (dir.path() / "out").string(),
                                             (dir.path() / "a/X.BMP").string(), (dir.path() / "b/X.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("b/X.BMP : "), std::string::npos) << result.errors;
    EXPECT_EQ(layout::word(layout::readBytes(dir.path() / "out/X.spt"), 0), 4) << "the first one stays";
}

// The folder is neither made nor replaced by another place: after the run the bitmap is still the
// one file there, and the status is 1.
TEST(Convert, AMissingOutputFolderConvertsNothing)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "X.BMP", fixtures::stripes(4, 4));
    const auto result = command(dir.path(), {"convert", "--out", (dir.path() / "nulle").string(), (dir.path() / "X.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("répertoire de sortie introuvable"), std::string::npos);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"X.BMP"});
}

// No shell comes between the test and the command here, so the star arrives as typed and convert
// has to expand it. Small letters in the pattern must find both .BMP and .Bmp, and the text file
// beside them must be left alone.
TEST(Convert, APatternTheShellLeftMatchesWithoutRegardToCase)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "S" / "UN.BMP", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "S" / "deux.Bmp", fixtures::stripes(4, 4));
    std::ofstream(dir.path() / "S" / "NOTE.TXT") << "x";
    ASSERT_EQ(command(dir.path(), {"convert", (dir.path() / "S" / "*.bmp").string()}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "S/UN.spt"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "S/deux.spt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "S/NOTE.spt"));
}

// Stripes of colours 1-15 alone: a 4-bit bitmap that lets nothing through.
fixtures::Picture opaqueStripes()
{
    fixtures::Picture picture = fixtures::stripes(4, 4);
    for (std::uint8_t& index : picture.pixels) index = index == 0 ? 1 : index;
    return picture;
}

TEST(Convert, TheProgressLineCountsTheFilesDoneAndIsErasedAtTheEnd)
{
    harness::TempDir dir;
    // Opaque bitmaps, so that the progress line is all there is.
    fixtures::writeBitmap(dir.path() / "UN.BMP", opaqueStripes());
    fixtures::writeBitmap(dir.path() / "DEUX.BMP", opaqueStripes());
    // The options are filled in directly rather than parsed from words, because the test needs its
    // own stream and its own choice of whether progress is shown.
    commands::ConvertOptions options{{dir.path() / "UN.BMP", dir.path() / "DEUX.BMP"}, false, false, {}, {}, {}};
    std::ostringstream shown, quiet;
    // The same options run twice, each into its own stream; the last argument is what differs, and
    // without it the stream must stay empty.
    EXPECT_EQ(commands::convert(options, dir.path(), shown, true), 0);
    EXPECT_EQ(commands::convert(options, dir.path(), quiet, false), 0);
    EXPECT_EQ(quiet.str(), "");
    const std::string line = shown.str();
    // The number is that of the files finished, not of the one in hand, so the first picture is
    // shown with 0 and the second with 1.
    EXPECT_NE(line.find("0/2 faits, en cours : " + (dir.path() / "UN.BMP").string()), std::string::npos) << line;
    EXPECT_NE(line.find("1/2 faits, en cours : " + (dir.path() / "DEUX.BMP").string()), std::string::npos) << line;
    // A carriage return and the terminal's code for erasing to the end of the line: whatever is
    // printed next starts on a clean line.
    EXPECT_TRUE(line.ends_with("\r\033[K")) << "erased";
    EXPECT_EQ(line.find('\n'), std::string::npos);

    std::ostringstream single;
    // Removing the last bitmap leaves one in the same options, and progress is asked for just as
    // before.
    options.bitmaps.pop_back();
    EXPECT_EQ(commands::convert(options, dir.path(), single, true), 0);
    EXPECT_EQ(single.str(), "") << "one file shows no progress";
}

// A DOS game opens 8.3 names: each file written under another name is still
// written, and said, on a line of its own under the progress line.
TEST(Convert, WarnsOfEachFileWrittenUnderANameDosCannotOpen)
{
    harness::TempDir dir;
    // The six first stems each break a rule and stand in the same order as the reasons further
    // down; the last is a good name and must bring no warning. The second is nine characters long,
    // one more than DOS takes.
    const std::vector<std::string> stems{"vaisseau_du_joueur", "my-sprite", "a+b", "deux mots", "\xC3\xA9t\xC3\xA9",
                                         "UN.DEUX", "OK_1-$"};
    std::vector<std::filesystem::path> pictures;
    for (const auto& stem : stems) {
        pictures.push_back(dir.path() / (stem + ".bmp"));
        fixtures::writeBitmap(pictures.back(), opaqueStripes());
    }
    // The first flag asks for the masks, so each stem gives two files, and each of the two gets
    // its own warning.
    commands::ConvertOptions options{pictures, true, false, {}, {}, {}};
    std::ostringstream errors;
    ASSERT_EQ(commands::convert(options, dir.path(), errors, true), 0) << errors.str();
    const char* const faults[] = {
        "nom trop long pour DOS (8.3)",
        "nom trop long pour DOS (8.3)",
        "caractère « + », que DOS ne prend pas dans un nom",
        "une espace, que DOS ne prend pas dans un nom",
        "caractère « \xC3\xA9 » hors ASCII, que DOS lit dans sa propre page de code",
        "plus d'un point, ce que DOS ne prend pas dans un nom",
    };
    std::string expected;
    // Goes over the faults and not the stems, which leaves the good name out of the text expected.
    // Sprite comes before mask for each picture, and each warning follows an erasure of the
    // progress line.
    for (std::size_t i = 0; i < std::size(faults); ++i)
        for (const char* extension : {".spt", ".msk"}) {
            const auto file = dir.path() / (stems[i] + extension);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            expected += "\r\033[Ksprite12 convert : " + std::string(faults[i]) + " : " + file.string() + "\n";
        }
    std::string lines = errors.str();
    // What is left but the warnings: the progress line, erased before each.
    for (std::size_t at; (at = lines.find("\r\033[KConversion : ")) != std::string::npos;)
        lines.erase(at, lines.find_first_of("\r", at + 1) - at);
    EXPECT_EQ(lines, expected + "\r\033[K");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OK_1-$.spt"));
}

// --dos-names: the stem in capitals, never cut; a stem that is no DOS name
// leaves its picture unconverted, and the others are converted.
TEST(Convert, DosNamesWritesCapitalEightThreeNamesAndRefusesAStemThatIsNone)
{
    // The plain run beside the bitmap gives the reference files. The second run must write the
    // same bytes under capital names, and the option must not shorten a stem to make it fit.
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "vaisseau.bmp", fixtures::stripes(5, 3));
    fixtures::writeBitmap(dir.path() / "vaisseau_du_joueur.bmp", fixtures::stripes(5, 3));
    fixtures::writeBitmap(dir.path() / "a+b.bmp", fixtures::stripes(5, 3));
    std::filesystem::create_directories(dir.path() / "dos");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "vaisseau.bmp").string()}).status, 0);
    const auto result = command(dir.path(), {"convert", "--mask", "--dos-names", "--out", (dir.path() / "dos").string(),
                                             (dir.path() / "vaisseau_du_joueur.bmp").string(),
                                             (dir.path() / "vaisseau.bmp").string(), (dir.path() / "a+b.bmp").string()});
    EXPECT_EQ(result.status, 1);
    // The complete text is compared, so the two refusals come in the order of the arguments and
    // the good picture between them adds nothing but its line on colour 0, taken out beforehand.
    // The reason names the file that would have been written, in capitals.
    EXPECT_EQ(fixtures::besidesColourZero(result.errors),
              "sprite12 convert : " + (dir.path() / "vaisseau_du_joueur.bmp").string() +
                  " : nom trop long pour DOS (8.3) : VAISSEAU_DU_JOUEUR.SPT (--dos-names ne change que la casse)\n"
                  "sprite12 convert : " + (dir.path() / "a+b.bmp").string() +
                  " : caractère « + », que DOS ne prend pas dans un nom : A+B.SPT (--dos-names ne change que la casse)\n");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "dos"))
        written.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"VAISSEAU.MSK", "VAISSEAU.SPT"}));
    EXPECT_EQ(layout::readBytes(dir.path() / "dos/VAISSEAU.SPT"), layout::readBytes(dir.path() / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "dos/VAISSEAU.MSK"), layout::readBytes(dir.path() / "vaisseau.msk"));
}

// `stem`.spt and `stem`.msk in `folder`: `count` whole arrays of the canvas's
// size, frames `first`... as `drawn` draws them with the layers given.
void expectSheet(const std::filesystem::path& folder, const std::string& stem, int count, int first = 0,
                 bool body = true, bool ground = true)
{
    const Bytes sprite = layout::readBytes(folder / (stem + ".spt"));
    const Bytes mask = layout::readBytes(folder / (stem + ".msk"));
    // The size must be exactly that many arrays, which also keeps the reads of the frames below
    // inside the file.
    ASSERT_EQ(static_cast<long>(sprite.size()), count * layout::arrayBytes(kWidth, kHeight));
    ASSERT_EQ(mask.size(), sprite.size());
    for (int k = 0; k < count; ++k) {
        const Bytes s = layout::arrayAt(sprite, kWidth, kHeight, k), m = layout::arrayAt(mask, kWidth, kHeight, k);
        ASSERT_EQ(layout::word(s, 0), kWidth);
        ASSERT_EQ(layout::word(s, 1), kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // drawn gives a negative number where nothing is drawn. There the sprite must hold
                // 0 and the mask 15; elsewhere the sprite holds the colour and the mask 0. Array 0
                // is frame `first` of the animation: with first at 2, it is compared with frame 2.
                const int want = drawn(x, y, first + k, body, ground);
                ASSERT_EQ(layout::arrayPixel(s, x, y), std::max(want, 0)) << k << ": " << x << "," << y;
                ASSERT_EQ(layout::arrayPixel(m, x, y), want < 0 ? 15 : 0) << k << ": " << x << "," << y;
            }
    }
}

TEST_F(Animation, ConvertsEveryFrameAsASheetCutByGrid)
{
    // Both files hold the same animation, so one description of the frames serves for the two, and
    // the sheet must come out whole from either.
    for (const char* gif : {"MARCHE.GIF", "OPTIM.GIF"}) {
        SCOPED_TRACE(gif);
        const auto result = command(dir.path(), {"convert", "--mask", at(gif)});
        ASSERT_EQ(result.status, 0) << result.errors;
        ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), std::filesystem::path(gif).stem().string(), kFrames));
    }
}

// The rectangle is the one that covers what is drawn in the four frames together: x from 1 to 6
// and y from 2 to 7, or 6x6 at (1, 2). One rectangle for the whole sheet keeps the arrays the same
// size and the frames in line with one another.
TEST_F(Animation, TrimKeepsTheRectangleInfoNames)
{
    const auto info = command(dir.path(), {"info", at("MARCHE.GIF")});
    ASSERT_EQ(info.status, 0) << info.errors;
    // The bodies cover x 1-6 and y 2-5, the ground x 2-6 on row 7.
    EXPECT_NE(info.out.find("rognage            : 6x6 en (1, 2) avec --trim"), std::string::npos) << info.out;
    for (const char* line : {"images             : 4\n", "image 0            : 100 ms\n", "image 3            : 400 ms\n",
                             "format             : GIF89a\n", "taille             : 10x8 (chaque image)\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;

    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--trim", at("OPTIM.GIF")}).status, 0);
    // The game learns where the trimmed frames go.
    const auto basic = command(dir.path(), {"info", "--basic", at("OPTIM.spt")});
    // The two constants are the corner of that rectangle. Pixel (0, 0) of a trimmed frame was
    // pixel (1, 2) of the canvas, and a game that left them out would draw the figure up and to
    // the left of its place.
    EXPECT_NE(basic.out.find("\nCONST OptimDx = 1, OptimDy = 2\n"), std::string::npos) << basic.out;
    const Bytes sprite = layout::readBytes(dir.path() / "OPTIM.spt");
    ASSERT_EQ(static_cast<long>(sprite.size()), kFrames * layout::arrayBytes(6, 6));
    for (int k = 0; k < kFrames; ++k) {
        const Bytes s = layout::arrayAt(sprite, 6, 6, k);
        // The pixels are compared at x + 1 and y + 2 of the canvas, so a cut at another corner
        // would fail even though the size was right.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(layout::arrayPixel(s, x, y), std::max(drawn(x + 1, y + 2, k), 0)) << k << ": " << x << "," << y;
    }
}

// Three options that make sense for other files. The complete message is compared, and no sprite
// may be left, so the refusal has to come before the writing.
TEST_F(Animation, RefusesWhatAGifCannotGive)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--tag", "marche"}, "pas d'étiquette « marche » : ce fichier n'en a pas"},
        {{"--layer", "corps"}, "--layer et --hide vont avec les calques d'un fichier Aseprite"},
        {{"--grid", "5x4"}, "--grid découpe une planche, et ce fichier a déjà ses 4 images"},
    };
    for (const auto& [options, reason] : cases) {
        std::vector<std::string> args{"convert"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(at("MARCHE.GIF"));
        const auto result = command(dir.path(), args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, "sprite12 convert : " + at("MARCHE.GIF") + " : " + reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "MARCHE.spt"));
    }
}

// Indexed, the frames share the sprite's palette: they keep their indices, its transparent one clear.
TEST_F(AsepriteWalk, ConvertsItsFramesAndBasicNamesItsTags)
{
    // The RGBA file and the indexed one draw the same walk and must give the same pixels, the
    // first by its colours and the second by its indices.
    for (const char* stem : {"HEROS", "INDEXE"}) {
        SCOPED_TRACE(stem);
        ASSERT_EQ(command(dir.path(), {"convert", "--mask", at(std::string(stem) + ".aseprite")}).status, 0);
        ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), stem, kFrames));
    }
    // The listing must name the tags both from the Aseprite file and from the sprite made out of
    // it, which finds the Aseprite file of the same stem beside it.
    for (const char* file : {"HEROS.aseprite", "HEROS.spt"}) {
        SCOPED_TRACE(file);
        const auto basic = command(dir.path(), {"info", "--basic", at(file)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        EXPECT_EQ(quickbasic::listingFaults(basic.out), std::vector<std::string>{}) << basic.out;
        for (const char* line : {"\nCONST MarcheFirst = 0, MarcheLast = 1 ' en avant\n",
                                 "\nCONST SautFirst = 2, SautLast = 3 ' aller-retour\n", "\nDATA 2,4,5,7\n",
                                 "\nDATA 100,200,300,400\n"})
            EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;
    }
}

TEST_F(AsepriteWalk, TagLayerAndHideChooseWhatIsConverted)
{
    // The tag covers frames 2 and 3, so two arrays are expected and the first of them is frame 2.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--tag", "saut", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", 2, 2));
    // A sprite of the tag alone has fewer frames than the file beside it: no tags for it.
    const auto basic = command(dir.path(), {"info", "--basic", at("HEROS.spt")});
    EXPECT_EQ(basic.out.find("CONST"), std::string::npos) << basic.out;
    EXPECT_NE(basic.out.find("HEROS.aseprite a 4 images et"), std::string::npos) << basic.out;

    // Each run writes over HEROS.spt and HEROS.msk, so each must be checked before the next.
    // Keeping the one layer and hiding it are opposites: the first gives the body alone, the
    // second the ground alone.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--layer", "corps", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", kFrames, 0, true, false));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--hide", "corps", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", kFrames, 0, false, true));

    // The refusal lists the tags that the file does have, in their order.
    const auto unknown = command(dir.path(), {"convert", "--tag", "vol", at("HEROS.aseprite")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.errors.find("pas d'étiquette « vol » (étiquettes : marche, saut)"), std::string::npos)
        << unknown.errors;
}

// The screen is asked of the canvas alone: a tileset's tiles lie one below the
// other in the file, 40 of 16x16 a picture of 16x640 that no frame is.
TEST(Convert, AnAsepriteTilesetTallerThanTheScreenConverts)
{
    harness::TempDir dir;
    asefile::Sprite s{.width = 32, .height = 32, .depth = asefile::Depth::indexed};
    for (const rt::Rgb6& c : rt::standardPalette()) s.palette.push_back({rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b), 255});
    // Gives a tile a colour from 1 to 15, never 0. The four tiles used have four different ones:
    // 39 gives 10, 1 gives 2, 20 gives 6 and 33 gives 4.
    const auto indexOf = [](int tile) { return 1 + tile % 15; };
    asefile::Tileset tiles{.tileWidth = 16, .tileHeight = 16};
    for (int k = 0; k < 40; ++k) tiles.tiles.push_back(asefile::indexed(16, 16, [&](int, int) { return indexOf(k); }));
    s.tilesets = {tiles};
    s.layers = {{.name = "carte", .type = asefile::LayerType::tilemap}};
    // Four tiles out of the forty, taken from both ends and the middle of the set and not in
    // order, so that a tile read at the wrong height would show another colour.
    const std::vector<std::uint32_t> ids = {39, 1, 20, 33};
    s.frames = {{.cels = {{.kind = asefile::CelKind::tilemap, .tilemap = {.columns = 2, .rows = 2, .tiles = ids}}}}};
    asefile::save(dir.path() / "CARTE.aseprite", asefile::write(s));
    const auto result = command(dir.path(), {"convert", (dir.path() / "CARTE.aseprite").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const Bytes sprite = layout::readBytes(dir.path() / "CARTE.spt");
    ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(32, 32));
    // The map is 2 tiles wide, so pixel (20, 5) belongs to place 0 * 2 + 1, which holds tile 1 and
    // must show colour 2.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(layout::arrayPixel(sprite, x, y), indexOf(static_cast<int>(ids[static_cast<std::size_t>(y / 16 * 2 + x / 16)])))
                << x << "," << y;
}

// The colour of entry `index` of a bitmap's colour table, read where the
// format puts it: right after the information header.
Rgb8 tableColour(const Bytes& bitmap, int index)
{
    // The size of the information header is the field at 14. The old 12-byte header is followed by
    // entries of three bytes, the longer ones by entries of four: entry 3 is at 14 + 12 + 9 = 35
    // in the first, and at 14 + 40 + 12 = 66 behind a 40-byte header.
    const long infoSize = layout::le32(bitmap, 14);
    const std::size_t at = 14 + infoSize + (infoSize == 12 ? 3 : 4) * static_cast<std::size_t>(index);
    // The file stores blue, green, red; the result is turned round to red, green, blue.
    return {bitmap.at(at + 2), bitmap.at(at + 1), bitmap.at(at)};
}

// Drops the two low bits, as the registers of the screen hold six: FFh becomes 63. Colours read
// from a file have to pass through here before they are compared with a palette.
rt::Rgb6 sixBits(Rgb8 c)
{
    return {static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2),
            static_cast<std::uint8_t>(c.b >> 2)};
}

// One bitmap layout to try. What it shows is kept as colours and not as indices, because an
// outside writer may order its table differently; the indices are then read back through the table
// of the file itself.
struct Case {
    std::string what;
    int width = 0, height = 0;
    std::vector<Rgb8> colours;  // what the picture shows, top row first
    // Writes SPRITES/IMAGE.BMP into the folder given; false to skip the case.
    std::function<bool(const std::filesystem::path&)> write;
    std::string header;  // info's lines on the header and the offset
    long pixelOffset = 0;
    // Registers from this number on are not in the bitmap's table, and the viewer must leave them
    // at their standard colours.
    int tableEntries = 16;
};

// Describes a bitmap that another program will write. Nothing runs yet: the work is in `write`,
// called from the test, so that a program that is not installed costs this one case.
Case byOutsideWriter(outside::Writer writer, long trailing, const std::string& header, long offset)
{
    const int width = 37, height = 21;
    const auto picture = fixtures::stripes(width, height);
    Case c{outside::name(writer) + (trailing ? " + " + std::to_string(trailing) + " bytes" : ""), width, height,
           outside::colours(picture.pixels, vgaTable()), {}, header, offset};
    // The function outlives this call, so it holds copies of what it needs, the colours included;
    // references to these locals would dangle by the time the test calls it.
    c.write = [=, colours = c.colours](const std::filesystem::path& base) {
        if (!outside::have(writer)) return false;
        const auto file = base / "SPRITES" / "IMAGE.BMP";
        outside::writeBmp4(writer, file, width, height, colours);
        auto bytes = layout::readBytes(file);
        // The extra bytes go after the last row of the finished file, whose header still tells the
        // size it had without them.
        bytes.insert(bytes.end(), static_cast<std::size_t>(trailing), 0xEE);
        tools::writeFile(file, bytes);
        return true;
    };
    return c;
}

// Describes a bitmap put together field by field. The bytes are made here at once, and `write` has
// nothing left to do but store them, so such a case is never skipped.
Case handmade(const std::string& what, const fixtures::Picture& picture, const Handmade& h,
              const std::string& header, Bytes trailing = {})
{
    Case c{what, picture.width, picture.height, {}, {}, header, 0, static_cast<int>(h.table.size())};
    // Each index is turned into its colour through the table of the bitmap itself, and `at` stops
    // the test on an index that the table does not have.
    for (const auto index : picture.pixels) c.colours.push_back(h.table.at(index));
    Bytes bytes = bytesOf(h);
    // The offset is read from the finished header instead of being worked out a second time, so it
    // includes the gap of a case that has one.
    c.pixelOffset = layout::le32(bytes, 10);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    c.write = [bytes](const std::filesystem::path& base) {
        tools::writeFile(base / "SPRITES" / "IMAGE.BMP", bytes);
        return true;
    };
    return c;
}

std::vector<Case> cases()
{
    using outside::Writer;
    const auto picture = fixtures::stripes(13, 5);
    Handmade twoColours{40, 10, 4, {{200, 0, 0}, {0, 0, 120}}, 2, 0, {}};
    fixtures::Picture checker{10, 4, {}};
    // A checkerboard 10 wide: adding the row number shifts the pattern by one on each line, so
    // pixel 0 is colour 0 and pixel 10, just below it, is colour 1.
    for (int i = 0; i < 40; ++i) checker.pixels.push_back(static_cast<std::uint8_t>((i + i / 10) % 2));
    twoColours.pixels = packedRows(checker);
    // A negative height says that the first row in the file is the top one, so the rows are packed
    // in that order too. Changing one without the other would give a picture upside down.
    Handmade topDown = uncompressed(picture);
    topDown.height = -picture.height;
    topDown.pixels = packedRows(picture, true);
    // Six bytes lie between the table and the pixels, so the place of the pixels must come from
    // the offset field and not from the end of the table.
    Handmade gap = uncompressed(picture, 108);
    gap.gap = 6;
    Handmade rle{40, 9, 3, vgaTable(), 0, 2, kRleStream};

    // The offsets expected are 14 bytes of file header, the information header and 16 entries: 14
    // + 124 + 64 = 202, 14 + 40 + 64 = 118, and for OS/2, with entries of three bytes, 14 + 12 +
    // 48 = 74.
    return {
        byOutsideWriter(Writer::MagickBmp, 0, "BITMAPV5HEADER (124 octets)", 202),
        byOutsideWriter(Writer::MagickBmp, 10, "BITMAPV5HEADER (124 octets)", 202),
        byOutsideWriter(Writer::MagickBmp3, 0, "BITMAPINFOHEADER (40 octets)", 118),
        byOutsideWriter(Writer::Ppmtobmp, 0, "BITMAPINFOHEADER (40 octets)", 118),
        byOutsideWriter(Writer::PpmtobmpOs2, 0, "OS/2 (12 octets)", 74),
        byOutsideWriter(Writer::PpmtobmpOs2, 10, "OS/2 (12 octets)", 74),
        handmade("2 bytes after the rows", picture, uncompressed(picture), "BITMAPINFOHEADER (40 octets)", {1, 2}),
        handmade("3 bytes after the rows", picture, uncompressed(picture), "BITMAPINFOHEADER (40 octets)", {1, 2, 3}),
        handmade("52-byte header", picture, uncompressed(picture, 52), "BITMAPV2INFOHEADER (52 octets)"),
        handmade("56-byte header", picture, uncompressed(picture, 56), "BITMAPV3INFOHEADER (56 octets)"),
        handmade("108-byte header, 6 bytes before the pixels", picture, gap, "BITMAPV4HEADER (108 octets)"),
        handmade("2-entry colour table", checker, twoColours, "BITMAPINFOHEADER (40 octets)"),
        handmade("top-down rows", picture, topDown, "BITMAPINFOHEADER (40 octets)"),
        handmade("RLE4", rlePicture(), rle, "BITMAPINFOHEADER (40 octets)"),
    };
}

// Follows one bitmap through info, the viewer, the export by keys and the command. Each stage is
// checked against the colours of the case, and the command's files against those of the keys.
TEST(BitmapLayouts, ConvertThroughTheKeysAndTheCommandToThePicturesOwnPixelsAndMask)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        bool written = false;
        ASSERT_NO_FATAL_FAILURE(written = c.write(dir.path()));
        // Skips this layout and goes on to the next; GTEST_SKIP would end the whole test and leave
        // the handmade layouts untried.
        if (!written) {
            std::cout << "skipped, its writer is not installed: " << c.what << '\n';
            continue;
        }
        const auto bitmapFile = dir.path() / "SPRITES" / "IMAGE.BMP";
        const Bytes bitmap = layout::readBytes(bitmapFile);

        const auto report = command(dir.path(), {"info", bitmapFile.string()});
        ASSERT_EQ(report.status, 0) << report.errors;
        EXPECT_NE(report.out.find("en-tête            : " + c.header + "\n"), std::string::npos) << report.out;
        EXPECT_NE(report.out.find("début des pixels   : octet " + std::to_string(c.pixelOffset) + "\n"),
                  std::string::npos) << report.out;
        int straight = 0;
        // The key presses come from info's own report, so the advice it gives a user is tested
        // along with the viewer: a wrong count would leave the picture slanted in the comparison
        // below.
        const std::string keys = fixtures::keysOf(report.out, straight);

        // The viewer once the presses info names are made, before Enter.
        auto shown = harness::run(dir.path(), "4image{Enter}" + keys);
        ASSERT_EQ(shown->status, 3) << shown->errors;
        // The screen holds register numbers and the registers hold six-bit colours. Going through
        // both compares what would be seen, whatever order the table has.
        const rt::Palette registers = shown->machine.screen().palette();
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(registers[shown->pixel(x, y)], sixBits(c.colours[y * c.width + x])) << x << "," << y;
        // With the table of 2 entries this looks at registers 2 to 15; with 16 entries there is
        // nothing left to look at.
        for (int i = c.tableEntries; i < 16; ++i)
            EXPECT_EQ(registers[i], rt::standardPalette()[i]) << "register " << i << " is not in the table";

        // A second run from the start with the same keys, this time with the Enter that exports
        // and the x after it.
        auto keyed = harness::run(dir.path(), "4image{Enter}" + keys + "{Enter}x");
        ASSERT_EQ(keyed->status, 3) << keyed->errors;
        const Bytes sprite = layout::readBytes(dir.path() / "SPRITES/image.spt");
        const Bytes mask = layout::readBytes(dir.path() / "SPRITES/image.msk");
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(c.width, c.height));
        EXPECT_EQ(layout::word(sprite, 0), c.width);
        EXPECT_EQ(layout::word(sprite, 1), c.height);
        // The transparent colour is that of entry 0, read from the file. The mask is then expected
        // by colour, which holds as long as no other entry of the table repeats that colour.
        const Rgb8 transparent = tableColour(bitmap, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Rgb8 want = c.colours[y * c.width + x];
                // The sprite's index is looked up in the table of the file as it was read back, so
                // the bitmap's own indices must have been kept.
                ASSERT_EQ(tableColour(bitmap, layout::arrayPixel(sprite, x, y)), want) << x << "," << y;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), want == transparent ? 15 : 0) << x << "," << y;
            }

        const auto out = dir.path() / "out";
        std::filesystem::create_directories(out);
        const auto converted = command(dir.path(), {"convert", "--mask", "--out", out.string(), bitmapFile.string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        // The keys' files have just been checked pixel by pixel, so comparing bytes is enough for
        // the command's.
        EXPECT_EQ(layout::readBytes(out / "IMAGE.spt"), sprite);
        EXPECT_EQ(layout::readBytes(out / "IMAGE.msk"), mask);
    }
}

// What the program cannot take is refused with its reason, in the list as on
// the command line, and nothing is written.
TEST(BitmapLayouts, FilesThatCannotBeTakenAreRefusedWithTheirReasonInBothPaths)
{
    const auto picture = fixtures::stripes(13, 5);
    // Makes a sound 13x5 bitmap and lets the caller spoil one field of it, so that each refusal
    // has a single cause.
    const auto with = [&](std::function<void(Handmade&)> change) {
        Handmade h = uncompressed(picture);
        change(h);
        return bytesOf(h);
    };
    // Takes bytes off the end and leaves the header as it was, so the file is shorter than it says
    // it is.
    const auto cut = [](Bytes b, std::size_t bytes) {
        b.resize(b.size() - bytes);
        return b;
    };
    Bytes rleCut = kRleStream;
    rleCut.resize(12);  // stops inside the second row
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // The sound bitmap is 14 + 40 + 64 = 118 bytes and then 5 rows of 8, so 158 in all. One byte
    // less leaves 39 of the 40 bytes of pixels; 60 less leaves 98, which ends inside the colour
    // table, and the message must then speak of the table and not of the pixels.
    const Refusal refusals[] = {
        {"RLE8", with([](Handmade& h) { h.compression = 1; }), "compression RLE8 non prise en charge"},
        {"BITFIELDS", with([](Handmade& h) { h.compression = 3; }), "compression BITFIELDS non prise en charge"},
        {"rows cut short", cut(bytesOf(uncompressed(picture)), 1), "fichier tronqué : 39 octets d'image pour 13x5, il en faut 40"},
        {"RLE4 cut short", bytesOf({40, 9, 3, vgaTable(), 0, 2, rleCut}), "fichier tronqué : les données RLE4 s'arrêtent à la ligne 2 sur 3"},
        {"colour table cut short", cut(bytesOf(uncompressed(picture)), 60), "fichier tronqué : 98 octets, la table des couleurs finit à l'octet 118"},
        {"64-byte header", with([](Handmade& h) { h.infoSize = 64; }), "en-tête de 64 octets inconnu"},
        {"pixels inside the header", [&] {
             Bytes b = bytesOf(uncompressed(picture));
             // The field at 10 says where the pixels start. 30 is inside the 54 bytes of the two
             // headers, a place where no pixels can be.
             put32(b, 10, 30);
             return b;
         }(), "les pixels commenceraient à l'octet 30, dans l'en-tête"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        tools::writeFile(dir.path() / "SPRITES" / "REFUS.BMP", r.bytes);
        // Taken before the interactive runs as well, so the comparison at the end covers both ways
        // in.
        const auto before = dir.files();

        // The refusal is read off the screen: the file on one row and the reason on the next.
        auto told = harness::run(dir.path(), "4refus{Enter}");
        ASSERT_EQ(told->status, 3) << told->errors;
        EXPECT_EQ(told->row(1), ".\\SPRITES\\refus.bmp :");
        EXPECT_NE(told->row(2).find(r.reason), std::string::npos) << told->row(2);
        // One more key, and the title of the list is back on the screen: the refusal is not the
        // end of the program.
        auto listed = harness::run(dir.path(), "4refus{Enter}x");
        EXPECT_EQ(listed->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");

        const auto file = (dir.path() / "SPRITES" / "REFUS.BMP").string();
        const auto converted = command(dir.path(), {"convert", "--mask", file});
        EXPECT_EQ(converted.status, 1);
        // The line must begin with the name of the file and then the same reason as on the screen,
        // so the two ways in cannot come to explain a fault differently.
        EXPECT_TRUE(converted.errors.starts_with("sprite12 convert : " + file + " : " + r.reason)) << converted.errors;
        EXPECT_EQ(std::count(converted.errors.begin(), converted.errors.end(), '\n'), 1) << converted.errors;
        EXPECT_EQ(dir.files(), before) << "nothing is written";
    }
}

// A classic bitmap, a 40-byte header and the pixels at 118 with nothing after
// them, gives the screens and files it gave before the reader knew other layouts.
TEST(BitmapLayouts, AClassicBitmapGivesTheScreensAndFilesItAlwaysGave)
{
    const std::filesystem::path source = SPRITE12_SOURCE_DIR;
    const auto expected = source / "tests" / "expected" / "classic";
    harness::TempDir dir;
    // The folder is copied because the keys below export into it; the files of the source tree
    // must stay as they are.
    std::filesystem::copy(source / "SPRITES", dir.path() / "SPRITES");
    // Compares a whole screen with a stored picture, first the register number of each pixel and
    // then the colours of the 16 registers. Two screens that look alike but use other registers
    // are therefore not the same.
    const auto sameScreen = [&](const harness::Run& r, const char* png) {
        const auto want = testpng::readPng(expected / png);
        const rt::Screen& screen = r.machine.screen();
        ASSERT_EQ(want.width, rt::kWidth);
        for (int y = 0; y < rt::kHeight; ++y)
            for (int x = 0; x < rt::kWidth; ++x) ASSERT_EQ(screen.at(x, y), want.at(x, y)) << png << " " << x << "," << y;
        for (int i = 0; i < 16; ++i) {
            const rt::Rgb6 c = screen.palette()[i];
            EXPECT_EQ((Rgb8{rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b)}), want.palette.at(i)) << png << " " << i;
        }
    };
    // Three moments of the same session, each run again from the start: the picture as first
    // shown, after the two presses that straighten it, and after the export. The files compared
    // next are those of the third run.
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}"), "sheared.png");
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}{Right*2}"), "straight.png");
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}{Right*2}{Enter}"), "exported.png");
    EXPECT_EQ(layout::readBytes(dir.path() / "SPRITES/vaisseau.spt"), layout::readBytes(expected / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "SPRITES/vaisseau.msk"), layout::readBytes(expected / "vaisseau.msk"));

    std::filesystem::create_directories(dir.path() / "out");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", (dir.path() / "out").string(),
                                   (dir.path() / "SPRITES/VAISSEAU.BMP").string()}).status, 0);
    // The expected files are named in small letters, as the keys gave them; the command takes the
    // capitals of the bitmap's name. The contents must be the same.
    EXPECT_EQ(layout::readBytes(dir.path() / "out/VAISSEAU.spt"), layout::readBytes(expected / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "out/VAISSEAU.msk"), layout::readBytes(expected / "vaisseau.msk"));
}

// Magenta at index 5 of a table whose index 0 is blue, and in a true-colour
// picture without alpha: its pixels alone let the background through, with
// or without --transparent.
TEST_F(Dither, TheTransparentColourIsTransparentWhateverItsIndex)
{
    if (!outside::haveNetpbm() || !outside::haveImageMagick()) GTEST_SKIP() << "netpbm or ImageMagick missing";
    std::vector<Rgb8> table;
    for (int i = 0; i < 16; ++i) table.push_back({vga(i).r, vga(i).g, vga(i).b});
    // Blue becomes entry 0 and black entry 1. A program that took index 0 for the transparent one
    // would now let the blue column through, and the mask would show it.
    std::swap(table[0], table[1]);       // blue first
    table[5] = {0xFF, 0x00, 0xFF};       // the key
    std::vector<Rgba8> pixels;
    // Column x shows entry x in each of the four rows, so the expected index of an opaque pixel is
    // simply its column.
    for (int i = 0; i < 16 * 4; ++i) pixels.push_back({table[i % 16].r, table[i % 16].g, table[i % 16].b, 255});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("INDEX.PNG"), 16, 4, pixels, table));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("VRAIES.PNG"), 16, 4, pixels));
    for (const char* file : {"INDEX.PNG", "VRAIES.PNG"})
        for (const std::vector<std::string>& more : {std::vector<std::string>{}, std::vector<std::string>{"--transparent", "3"}}) {
            SCOPED_TRACE(file);
            std::vector<std::string> args{"convert", "--mask", "--transparent-colour", "#FF00FF"};
            args.insert(args.end(), more.begin(), more.end());
            // The true-colour picture is mapped onto the table's colours.
            if (std::string(file) == "VRAIES.PNG") {
                // The true-colour picture has no table, so a one-pixel bitmap carries it to
                // --palette. Its entries are written blue first, and the order of the entries is
                // the table's, which makes the indices expected the same for both pictures.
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
            // replace_extension changes the name itself, so the second call starts from the first
            // one's result. The two are done from left to right, the sprite first.
            const Bytes sprite = layout::readBytes(name.replace_extension(".spt")), mask = layout::readBytes(name.replace_extension(".msk"));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Column 5 alone is clear, mask 15 and sprite 0. Column 0 also has sprite 0,
                    // but its mask is 0: it is opaque blue.
                    const bool key = x == 5;
                    ASSERT_EQ(layout::arrayPixel(mask, x, y), key ? 15 : 0) << x << "," << y;
                    ASSERT_EQ(layout::arrayPixel(sprite, x, y), key ? 0 : x) << x << "," << y;
                }
        }
    // Five digits where six are needed. A mistake in the options gives status 2, apart from the 1
    // of a picture that is refused.
    const auto bad = run({"convert", "--transparent-colour", "#FF00F", at("INDEX.PNG").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("--transparent-colour attend une couleur #RRVVBB, pas « #FF00F »"), std::string::npos) << bad.errors;
    const auto word = run({"convert", "--dither", "floyd", at("INDEX.PNG").string()});
    EXPECT_EQ(word.status, 2);
    EXPECT_NE(word.errors.find("--dither attend none, ordered ou diffusion, pas « floyd »"), std::string::npos) << word.errors;
}

// The mean ΔE between 8x8 blocks of the picture and of the sprite through the
// standard colours, each block's light averaged as the eye does from afar.
double blockError(const std::vector<Rgba8>& picture, const Bytes& sprite, int width, int height)
{
    // The result is the mean over whole blocks of 8x8; a strip narrower than 8 at the right or the
    // bottom is left out. The picture has to hold at least one such block, since the sum is
    // divided by their number.
    const auto vgaColours = tools::vgaPalette();
    double sum = 0;
    int blocks = 0;
    for (int by = 0; by + 8 <= height; by += 8)
        for (int bx = 0; bx + 8 <= width; bx += 8) {
            double want[3] = {}, got[3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    // The picture's pixel and the sprite's register are put in the same order,
                    // red, green, blue, before the loop over the channels; the table of the tools
                    // is stored the other way round.
                    const Rgba8 c = picture[static_cast<std::size_t>(y * width + x)];
                    const auto r = vgaColours[static_cast<std::size_t>(layout::arrayPixel(sprite, x, y))];
                    const int cs[3] = {c.r, c.g, c.b}, rs[3] = {r.r, r.g, r.b};
                    for (int k = 0; k < 3; ++k) {
                        // The source colour is first brought down to the six bits that the screen
                        // can show, so an error no palette could avoid is not counted. Light is
                        // added up in linear values, a 64th for each pixel, because averaging the
                        // stored values would make mixed areas too dark.
                        want[k] += deltae::linear(deltae::shown(cs[k] >> 2)) / 64;
                        got[k] += deltae::linear(rs[k]) / 64;
                    }
                }
            // The distance is taken between the two averages and not pixel by pixel: a dither is
            // wrong at nearly each pixel and right over an area, and that is what is measured.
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
        // The transparent colour named here is one that the ramp does not contain, so the whole
        // picture stays opaque and no pixel drops out of the comparison.
        const auto converted = run({"convert", "--mask", "--palette", at("PAL.BMP").string(), "--transparent-colour", "#FF00FF",
                                    "--dither", dither, at("RAMPE.PNG").string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        error[dither] = blockError(pixels, layout::readBytes(at("RAMPE.spt")), 128, 16);
        // Nothing is transparent: the key is nowhere in the picture.
        for (const int m : layout::arrayPixels(layout::readBytes(at("RAMPE.msk")))) ASSERT_EQ(m, 0);
    }
    // Both must be strictly better than no dither. The three figures come from the same picture,
    // palette and measure, so they can be compared directly.
    EXPECT_LT(error["ordered"], error["none"]) << error["ordered"] << " / " << error["none"];
    EXPECT_LT(error["diffusion"], error["none"]) << error["diffusion"] << " / " << error["none"];
}

// A red orb ImageMagick shades from its highlight to its rim, with a
// shadow, on a navy sky, through a palette made for other pictures too (a
// magenta, a green, a yellow, navies, a dark brown): inside the orb, away
// from its rim and its shadow, only its reds, pinks and the skin between show under either
// dither, where the diffusion once carried the sky's error in as dark specks.
TEST_F(Dither, AnOrbShowsItsOwnColoursAloneUnderEitherDither)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    const rt::Palette palette{{{13, 11, 21}, {8, 12, 24}, {22, 10, 18}, {24, 12, 4}, {31, 9, 14}, {36, 8, 12}, {40, 12, 8},
                               {43, 8, 9}, {50, 7, 7}, {55, 18, 18}, {63, 0, 63}, {61, 30, 30}, {0, 48, 0}, {56, 40, 32},
                               {63, 36, 36}, {63, 52, 0}}};
    std::array<tools::Bgr, 16> table{};
    // The palette above is in six bits; a bitmap stores eight, blue first. Converting back must
    // give the same registers.
    for (std::size_t i = 0; i < 16; ++i) table[i] = {rt::to8bit(palette[i].b), rt::to8bit(palette[i].g), rt::to8bit(palette[i].r)};
    tools::writeFile(at("LOIN.BMP"), tools::bmp4(1, 1, {0}, table));
    const std::string orb = "convert -size 64x64 xc:'#203060' \\( -size 52x52 radial-gradient:'#FFB0B0-#B01010' \\) "
                            "-geometry +6+6 -composite -fill '#801010' -draw 'ellipse 36,50 10,4 0,360' PNG24:'" +
                            at("ORBE.PNG").string() + "'";
    ASSERT_EQ(std::system(orb.c_str()), 0);
    // The registers left out are the navies 0 and 1, the dark brown 3, the magenta 10, the green
    // 12 and the yellow 15.
    const std::set<int> orbs{2, 4, 5, 6, 7, 8, 9, 11, 13, 14};
    for (const char* dither : {"ordered", "diffusion"}) {
        SCOPED_TRACE(dither);
        const auto converted = run({"convert", "--palette", at("LOIN.BMP").string(), "--dither", dither, at("ORBE.PNG").string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const Bytes sprite = layout::readBytes(at("ORBE.spt"));
        // The square stays 8 pixels from each edge, two inside the orb's own box. Pixels in the
        // ellipse of the shadow, widened to twice its area, are passed over: with radii 10 and 4
        // the test is dx * dx * 16 + dy * dy * 100 <= 3200, so (46, 50) at 1600 is skipped and
        // (51, 50) at 3600 is checked.
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x) {
                // The shadow and its rim, a darker red of its own.
                if ((x - 36) * (x - 36) * 16 + (y - 50) * (y - 50) * 100 <= 2 * 1600) continue;
                ASSERT_EQ(orbs.count(layout::arrayPixel(sprite, x, y)), 1u) << x << "," << y << ": " << layout::arrayPixel(sprite, x, y);
            }
    }
}

// Four frames of 13x11 holding the same ramp, and transparent corners: the
// ordered pattern and the diffusion are the same in every frame, and the
// corners stay transparent whatever the dither.
TEST_F(Dither, EveryFrameOfASheetIsDitheredAlike)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // Both sides are odd. A pattern of even period counted from the corner of the sheet would
    // start at another point in the second column and the second row, and the four frames would
    // differ; it has to be counted from the corner of each frame.
    const int width = 13, height = 11;
    std::vector<Rgba8> sheet;
    for (int y = 0; y < 2 * height; ++y)
        for (int x = 0; x < 2 * width; ++x) {
            // The colour depends on the place inside the frame alone, so the four frames are the
            // same picture before the dither and any difference afterwards comes from it. The six
            // pixels with fx + fy below 3 are clear.
            const int fx = x % width, fy = y % height;
            const auto v = static_cast<std::uint8_t>(fx * 19 + fy * 3);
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
        // Four arrays of the same size, one after the other; the comparison of the frames below
        // relies on it to cut the file.
        ASSERT_EQ(sprite.size(), 4 * bytes);
        const Bytes first(sprite.begin(), sprite.begin() + static_cast<long>(bytes));
        // Compares the bytes of whole frames with the first. An error carried from one frame into
        // the next by the diffusion would show here.
        for (std::size_t k = 1; k < 4; ++k)
            EXPECT_EQ(Bytes(sprite.begin() + static_cast<long>(k * bytes), sprite.begin() + static_cast<long>((k + 1) * bytes)), first) << k;
        const Bytes firstMask(mask.begin(), mask.begin() + static_cast<long>(bytes));
        std::set<int> used;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The corner must be clear in the mask and 0 in the sprite: a dither that put a
                // colour there would leave specks on the background.
                ASSERT_EQ(layout::arrayPixel(firstMask, x, y), x + y < 3 ? 15 : 0) << x << "," << y;
                if (x + y < 3) ASSERT_EQ(layout::arrayPixel(first, x, y), 0);
                else used.insert(layout::arrayPixel(first, x, y));
            }
        // Frames of one flat colour would be alike too; more than two registers shows that a ramp
        // was really drawn.
        EXPECT_GT(used.size(), 2u);
    }
}

// The same reduction for a colour with alpha, which is dropped: callers compare the opaque pixels
// or have checked the alpha before.
rt::Rgb6 sixBits(Rgba8 c)
{
    return {static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2), static_cast<std::uint8_t>(c.b >> 2)};
}

std::vector<Rgba8> vgaPixels(const fixtures::Picture& picture)
{
    std::vector<Rgba8> pixels;
    for (const auto index : picture.pixels) pixels.push_back(vga(index));
    return pixels;
}

// The registers the PALETTE lines of `info --basic` set: PALETTE i, 65536 * blue + 256 * green + red.
std::map<int, rt::Rgb6> paletteLines(const std::string& basic)
{
    std::map<int, rt::Rgb6> registers;
    // Tied to the start of the line, so the word inside a comment or after another statement is
    // not taken for a setting.
    const std::regex line("^PALETTE ([0-9]+), ([0-9]+)");
    std::istringstream in(basic);
    for (std::string text; std::getline(in, text);) {
        std::smatch found;
        if (!std::regex_search(text, found, line)) continue;
        // Red is the low byte, green the next and blue the one above: 2757951 is 65536 * 42 + 256
        // * 21 + 63, so red 63, green 21 and blue 42. The values are already in six bits. A
        // register set twice keeps the last value, as it would on the screen.
        const long code = std::stol(found[2]);
        registers[std::stoi(found[1])] = {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8 & 0xFF),
                                          static_cast<std::uint8_t>(code >> 16)};
    }
    return registers;
}

class Pictures : public fixtures::CommandTest {};

// Whatever the writer chose (a table of its own order, true colour, RLE8),
// the game that sets the PALETTE info gives and PUTs the sprite shows the
// picture's own colours; the mask lets nothing through, black and index 0
// included, since none of these files says it is transparent anywhere.
TEST_F(Pictures, EveryTypeAndDepthShowsItsOwnColoursInTheGame)
{
    if (!outside::haveImageMagick() || !outside::haveNetpbm()) GTEST_SKIP() << "ImageMagick or netpbm missing";
    const auto stripes = fixtures::stripes(21, 7);
    const std::vector<Rgba8> picture = vgaPixels(stripes);
    std::vector<Rgba8> twoColours;
    // Black and white alone, one white pixel in three, for the formats that hold two colours or
    // greys.
    for (int i = 0; i < 21 * 7; ++i) twoColours.push_back(vga(i % 3 == 0 ? 15 : 0));
    struct Case {
        const char* file;
        const char* command;
        const std::vector<Rgba8>* pixels;
    };
    // The same pixels through twelve writers. Depth, compression, interlacing and the order of the
    // table change from one to the next, and the test below knows nothing about them but the
    // colours that went in.
    const Case cases[] = {
        {"PNG8.PNG", "convert {in} PNG8:{out}", &picture},
        {"PNG24.PNG", "convert {in} PNG24:{out}", &picture},
        {"PNG32.PNG", "convert {in} PNG32:{out}", &picture},
        {"PNMTOPNG.PNG", "pnmtopng {in} > {out}", &picture},
        {"ENTRELACE.PNG", "pnmtopng -interlace {in} > {out}", &picture},
        {"GRIS.PNG", "pnmtopng {in} > {out}", &twoColours},
        {"HUIT.BMP", "ppmtobmp -bpp 8 {in} > {out}", &picture},
        {"RLE8.BMP", "convert {in} -type Palette -compress RLE BMP3:{out}", &picture},
        {"VINGT4.BMP", "ppmtobmp -bpp 24 {in} > {out}", &picture},
        {"MAGICK24.BMP", "convert {in} -type TrueColor BMP3:{out}", &picture},
        {"TRENTE2.BMP", "convert {in} -alpha on BMP:{out}", &picture},
        {"UN.BMP", "ppmtobmp -bpp 1 {in} > {out}", &twoColours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_NO_FATAL_FAILURE(outside::writeWith(c.command, at(c.file), 21, 7, *c.pixels));
        const auto converted = run({"convert", "--mask", at(c.file).string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        // The PALETTE lines are asked of the picture itself, while the sprite was made by convert.
        // Both must come to the same registers, or the game would show the wrong colours.
        const auto basic = run({"info", "--basic", at(c.file).string()});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        const auto registers = paletteLines(basic.out);
        ASSERT_EQ(registers.size(), 16u) << basic.out;

        auto spriteName = at(c.file);
        const Bytes sprite = layout::readBytes(spriteName.replace_extension(".spt"));
        const Bytes mask = layout::readBytes(spriteName.replace_extension(".msk"));
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(21, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 21; ++x) {
                const int index = layout::arrayPixel(sprite, x, y);
                // The index in the sprite is followed through the registers of the listing to a
                // colour, so a table in another order passes and a wrong colour does not. The mask
                // is 0 over the whole picture, black included.
                ASSERT_EQ(registers.at(index), sixBits((*c.pixels)[y * 21 + x])) << x << "," << y;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), 0) << x << "," << y;
            }
    }
}

// A bitmap and a PNG that hold the same indices in the same table give the
// same sprite, byte for byte; the 4-bit bitmap's colour 0 is transparent, as
// in the program, the PNG opaque everywhere until --transparent 0 says so,
// and then its mask is the bitmap's.
TEST_F(Pictures, ABitmapAndAPngOfTheSameIndicesGiveTheSameFiles)
{
    if (!outside::haveNetpbm()) GTEST_SKIP() << "netpbm missing";
    const auto stripes = fixtures::stripes(19, 6);
    // Both writers are given the same table to keep, so that the two files hold equal indices and
    // the sprites can be compared as bytes.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("ppmtobmp -bpp 4 -mapfile={palette} {in} > {out}", at("A.BMP"), 19, 6,
                                               vgaPixels(stripes), vgaTable()));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("A.PNG"), 19, 6,
                                               vgaPixels(stripes), vgaTable()));
    // The two pictures share the stem A, so the PNG's files go to another folder; beside it they
    // would replace the bitmap's.
    std::filesystem::create_directories(dir.path() / "png");
    ASSERT_EQ(run({"convert", "--mask", at("A.BMP").string()}).status, 0);
    const auto png = run({"convert", "--mask", "--out", (dir.path() / "png").string(), at("A.PNG").string()});
    ASSERT_EQ(png.status, 0) << png.errors;
    const Bytes sprite = layout::readBytes(at("A.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "png" / "A.spt"), sprite);
    // The sprite also equals the indices first drawn, so the table given to the writers was kept
    // by them and by convert.
    EXPECT_EQ(layout::arrayPixels(sprite), std::vector<int>(stripes.pixels.begin(), stripes.pixels.end()));
    const Bytes bitmapMask = layout::readBytes(at("A.msk")), pngMask = layout::readBytes(dir.path() / "png" / "A.msk");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 19; ++x) {
            ASSERT_EQ(layout::arrayPixel(bitmapMask, x, y), stripes.at(x, y) == 0 ? 15 : 0) << x << "," << y;
            ASSERT_EQ(layout::arrayPixel(pngMask, x, y), 0) << x << "," << y;
        }
    // Writes over the PNG's first sprite and mask, which have been read by now. The option gives
    // the PNG the rule that the 4-bit bitmap has from the start.
    const auto keyed = run({"convert", "--mask", "--transparent", "0", "--out", (dir.path() / "png").string(), at("A.PNG").string()});
    ASSERT_EQ(keyed.status, 0) << keyed.errors;
    EXPECT_EQ(layout::readBytes(dir.path() / "png" / "A.msk"), bitmapMask);
}

// Opaque pictures of dark colours, the darkest of which palette puts in
// register 0: no pixel of their masks lets the background through, whatever
// their format; a 4-bit bitmap still masks its colour 0, as the program does.
TEST_F(Pictures, OpaquePicturesStayOpaqueWhateverRegisterTheirColoursTake)
{
    if (!outside::haveImageMagick() || !outside::haveNetpbm()) GTEST_SKIP() << "ImageMagick or netpbm missing";
    constexpr int kW = 12, kH = 6;
    // The first colour is the darkest, and it is not black: it goes to register 0 without being
    // the usual background colour.
    const std::vector<Rgba8> colours = {{0x10, 0x10, 0x10}, {0x20, 0x20, 0x20}, {0x18, 0x10, 0x30}, {0xE0, 0xC0, 0x80},
                                        {0x80, 0xA0, 0xFC}};
    // Colours change every two pixels and move on with each row: (4, 1) gives 4 / 2 + 1 = 3. The
    // results are 0 to 4, and the indexed file below relies on that range.
    const auto colourAt = [&](int x, int y) { return static_cast<int>((x / 2 + y) % colours.size()); };
    std::vector<Rgba8> pixels;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) pixels.push_back(colours[static_cast<std::size_t>(colourAt(x, y))]);
    // Four files from outside writers. The last is a 4-bit bitmap, the one format here whose
    // colour 0 is transparent by itself.
    for (const auto& [file, command] : {std::pair{"OPAQUE8.PNG", "convert {in} PNG8:{out}"},
                                        std::pair{"OPAQUE24.PNG", "convert {in} PNG24:{out}"},
                                        std::pair{"OPAQUE.GIF", "convert {in} GIF:{out}"},
                                        std::pair{"QUATRE.BMP", "ppmtobmp -bpp 4 {in} > {out}"}})
        ASSERT_NO_FATAL_FAILURE(outside::writeWith(command, at(file), kW, kH, pixels));
    // The same as an Aseprite file in RGBA, and indexed with a transparent
    // index that no pixel takes.
    for (const bool indexed : {false, true}) {
        asefile::Sprite s;
        s.width = kW, s.height = kH;
        s.layers = {{.name = "plaque"}};
        asefile::Frame frame;
        const auto ase = [&](const Rgba8& c) { return asefile::Colour{c.r, c.g, c.b, 255}; };
        if (indexed) {
            s.depth = asefile::Depth::indexed;
            for (const Rgba8& c : colours) s.palette.push_back(ase(c));
            // The table is filled up to 16 entries with magenta and the last is named transparent.
            // The pixels take 0 to 4, so none is clear, though the file does have a transparent
            // index.
            s.palette.resize(16, {255, 0, 255, 255});
            s.transparentIndex = 15;
            frame.cels = {{.layer = 0, .image = asefile::indexed(kW, kH, colourAt)}};
        } else {
            frame.cels = {{.layer = 0, .image = asefile::rgba(kW, kH, [&](int x, int y) {
                               return ase(colours[static_cast<std::size_t>(colourAt(x, y))]);
                           })}};
        }
        s.frames = {frame};
        asefile::save(at(indexed ? "INDEXE.aseprite" : "RGBA.aseprite"), asefile::write(s));
    }
    const Bytes bitmap = layout::readBytes(at("QUATRE.BMP"));
    // The writer chooses which colour comes first in its table, so the colour that will be clear
    // is read from the file.
    const Rgb8 zero = tableColour(bitmap, 0);
    for (const char* file : {"OPAQUE8.PNG", "OPAQUE24.PNG", "OPAQUE.GIF", "RGBA.aseprite", "INDEXE.aseprite", "QUATRE.BMP"}) {
        SCOPED_TRACE(file);
        // The palette is made afresh from each picture and replaces the one before, so each file
        // is converted with the registers chosen for its own colours.
        const auto palette = run({"palette", "-o", at("PAL.BMP").string(), at(file).string()});
        ASSERT_EQ(palette.status, 0) << palette.errors;
        const auto converted = run({"convert", "--mask", "--palette", at("PAL.BMP").string(), at(file).string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        EXPECT_EQ(fixtures::besidesColourZero(converted.errors), "");
        auto name = at(file);
        const Bytes sprite = layout::readBytes(name.replace_extension(".spt")), mask = layout::readBytes(name.replace_extension(".msk"));
        const bool bmp4 = std::string(file) == "QUATRE.BMP";
        int registerZero = 0, darkest = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgba8 c = pixels[static_cast<std::size_t>(y * kW + x)];
                // The expected holes exist in the bitmap alone and follow the colour of its entry
                // 0.
                const bool clear = bmp4 && Rgb8{c.r, c.g, c.b} == zero;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), clear ? 15 : 0) << x << "," << y;
                // Counts the opaque pixels that ended in register 0, and beside them those drawn
                // in the darkest colour. The two must be equal, which shows that register 0 was
                // really used: without that, an opaque mask would prove little.
                registerZero += !clear && layout::arrayPixel(sprite, x, y) == 0;
                darkest += colourAt(x, y) == 0;
            }
        // The darkest colour took register 0 and stayed in the picture.
        if (!bmp4) EXPECT_EQ(registerZero, darkest);
    }
}

// The rules a user gives: --transparent N lets index N through (of the
// picture's own table when it keeps it), --transparent-colour one colour
// whatever its index; convert says how many pixels each made transparent,
// and that a colour found nowhere made none.
TEST_F(Pictures, TransparentAndTransparentColourAreTheUsersRulesAndAreCounted)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    constexpr int kW = 10, kH = 4;
    std::vector<Rgba8> pixels;
    // Of the 40 pixels ten are a dark grey, ten are black and twenty are yellow. Grey and black
    // are close but not equal, so a rule that took near colours as well would count 20 and not 10.
    for (int i = 0; i < kW * kH; ++i) pixels.push_back(i % 4 == 0 ? Rgba8{0x20, 0x20, 0x20} : i % 4 == 1 ? Rgba8{0, 0, 0} : Rgba8{0xFC, 0xFC, 0x54});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG8:{out}", at("CLE.PNG"), kW, kH, pixels));
    const fixtures::Png png = fixtures::readPng(at("CLE.PNG"));
    // The writer orders the table, so the index of the grey is read from the file, at the first
    // pixel, which is grey.
    const int dark = png.at(0, 0);
    struct Case {
        std::vector<std::string> options;
        std::function<bool(int x, int y)> clear;
        std::string said;
    };
    // The first two rules pick the same ten pixels, once by index and once by colour. The third
    // names a colour that the picture lacks: the run still succeeds, and the line says that
    // nothing became transparent.
    const Case cases[] = {
        {{"--transparent", std::to_string(dark)}, [&](int x, int y) { return png.at(x, y) == dark; },
         "10 pixels sont transparents (--transparent " + std::to_string(dark) + ")"},
        {{"--transparent-colour", "#202020"}, [&](int x, int y) { return (y * kW + x) % 4 == 0; },
         "10 pixels sont transparents (--transparent-colour #202020)"},
        {{"--transparent-colour", "#FF0000"}, [](int, int) { return false; }, "aucun pixel n'est transparent (--transparent-colour #FF0000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args{"convert", "--mask"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(at("CLE.PNG").string());
        const auto converted = run(args);
        ASSERT_EQ(converted.status, 0) << converted.errors;
        EXPECT_NE(converted.errors.find("sprite12 convert : " + at("CLE.PNG").string() + " : " + c.said + "\n"), std::string::npos)
            << converted.errors;
        const Bytes mask = layout::readBytes(at("CLE.msk"));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_EQ(layout::arrayPixel(mask, x, y), c.clear(x, y) ? 15 : 0) << x << "," << y;
    }
}

// The colour table of a GIF, read where the format puts it: its global table
// after the 13 bytes of header and screen descriptor.
std::vector<Rgb8> gifTable(const Bytes& gif)
{
    std::vector<Rgb8> table;
    // The top bit of byte 10 says whether there is a global table. Without it the result is empty,
    // and the caller's look-up by `at` fails instead of reading something else as colours.
    if ((gif.at(10) & 0x80) == 0) return table;
    // The low three bits n stand for 2 << n entries: 1 gives 4 entries and 7 gives 256. Each entry
    // is three bytes, red first, unlike a bitmap's.
    for (int i = 0; i < 2 << (gif.at(10) & 7); ++i) {
        const std::size_t at = 13 + 3 * static_cast<std::size_t>(i);
        table.push_back({gif.at(at), gif.at(at + 1), gif.at(at + 2)});
    }
    return table;
}

// --palette takes the colour table of any picture of 16 entries at most, a
// GIF's and an Aseprite file's included, and of more when its pixels show
// none past the 16th (ppmtobmp's 8-bit bitmaps have 256 entries whatever
// they use); a table whose pixels go past it is refused with its size.
TEST_F(Pictures, PaletteTakesTheTableOfAnyPictureOfSixteenEntries)
{
    if (!outside::haveImageMagick() || !outside::haveNetpbm()) GTEST_SKIP() << "ImageMagick or netpbm missing";
    const std::vector<Rgba8> colours = {{0x20, 0x60, 0xFC}, {0xFC, 0x00, 0xFC}, {0x00, 0x00, 0x00}, {0xA8, 0xFC, 0x54}};
    constexpr int kW = 8, kH = 2;
    std::vector<Rgba8> pixels;
    // The order of the colours repeats as 0, 3, 2, 1, so the picture does not meet them in the
    // order in which they are listed.
    for (int i = 0; i < kW * kH; ++i) pixels.push_back(colours[static_cast<std::size_t>(i * 3 % 4)]);
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("IMAGE.PNG"), kW, kH, pixels));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} GIF:{out}", at("PAL.GIF"), kW, kH, pixels));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("ppmtobmp -bpp 8 {in} > {out}", at("HUIT.BMP"), kW, kH, pixels));
    asefile::Sprite s;
    s.width = 2, s.height = 2;
    s.depth = asefile::Depth::indexed;
    // The table has the four colours in an order of its own, 3, 1, 0, 2, so a sprite numbered by
    // another order would not fit it.
    for (const int i : {3, 1, 0, 2}) s.palette.push_back({colours[i].r, colours[i].g, colours[i].b, 255});
    s.layers = {{.name = "pal"}};
    asefile::Frame frame;
    // The pixels use indices 1 to 3. Entry 0 is in the table but shown nowhere in this file, and
    // the picture to convert does hold its colour, so the table must be read as a whole and not
    // gathered from the pixels.
    frame.cels = {{.layer = 0, .image = asefile::indexed(2, 2, [](int x, int y) { return 1 + x + y; })}};
    s.frames = {frame};
    asefile::save(at("PAL.aseprite"), asefile::write(s));
    std::vector<Rgb8> aseprite;
    for (const auto& c : s.palette) aseprite.push_back({c.red, c.green, c.blue});
    std::vector<Rgb8> bitmap;
    const Bytes huit = layout::readBytes(at("HUIT.BMP"));
    // All 256 entries are read, since the index found in the sprite is looked up here; the four
    // colours in use must lie among the first 16 for the file to be taken.
    for (int i = 0; i < 256; ++i) bitmap.push_back(tableColour(huit, i));
    // The table runs from the end of the 40-byte header to the pixels.
    ASSERT_EQ((layout::le32(huit, 10) - 54) / 4, 256) << "ppmtobmp wrote a table of its own size: nothing to show";
    for (const auto& [file, table] : {std::pair{"PAL.GIF", gifTable(layout::readBytes(at("PAL.GIF")))},
                                      std::pair{"PAL.aseprite", aseprite}, std::pair{"HUIT.BMP", bitmap}}) {
        SCOPED_TRACE(file);
        // The same picture is converted once for each palette, and its sprite replaced. Nothing
        // may be said, since each palette has all four colours exactly.
        const auto converted = run({"convert", "--palette", at(file).string(), at("IMAGE.PNG").string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        EXPECT_EQ(converted.errors, "");
        const Bytes sprite = layout::readBytes(at("IMAGE.spt"));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Register i must be entry i of the table that was given, so looking the sprite's
                // index up there must return the pixel's own colour.
                const Rgba8 c = pixels[static_cast<std::size_t>(y * kW + x)];
                ASSERT_EQ(table.at(static_cast<std::size_t>(layout::arrayPixel(sprite, x, y))), (Rgb8{c.r, c.g, c.b})) << x << "," << y;
            }
    }

    // 40 colours: a table of 40 entries, all shown.
    std::vector<Rgba8> many;
    // Red goes up by 6 while green goes down by 6, from 0 and 255 to 234 and 21, so the 40 colours
    // are all different and none overflows.
    for (int i = 0; i < 40; ++i) many.push_back({static_cast<std::uint8_t>(6 * i), static_cast<std::uint8_t>(255 - 6 * i), 40});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG8:{out}", at("QUARANTE.PNG"), 40, 1, many));
    // The size of the table is read from the file, because the message has to give what the writer
    // really stored.
    const std::size_t entries = fixtures::readPng(at("QUARANTE.PNG")).palette.size();
    ASSERT_GT(entries, 16u);
    const auto refused = run({"convert", "--palette", at("QUARANTE.PNG").string(), at("IMAGE.PNG").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "sprite12 convert : " + at("QUARANTE.PNG").string() + " : table de " + std::to_string(entries) +
                                  " couleurs, et ses pixels en prennent au-delà des 16 premières : une palette en a 16 au "
                                  "plus (sprite12 palette en choisit 16)\n");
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
            // The order of the tests matters. Column 4 is set last among the first three, and its
            // colour is opaque, so it cuts through the hole of the top row: (4, 0) is opaque black
            // while (3, 0) is clear. At (6, 2) and (7, 2), alpha 127 and 128 lie on the two sides
            // of the limit.
            Rgba8 c = vga((x + y) % 16);
            if (x == 0 || y == 0) c.a = 0;   // a hole along two sides
            if (x == 4) c = vga(0);         // an opaque black column
            if (x == 6 && y == 2) c.a = 127;
            if (x == 7 && y == 2) c.a = 128;
            pixels.push_back(c);
        }
    // Each background is one flat colour, 9 in the bitmap and 10 in the PNG, so a pixel seen
    // through a hole tells which of them it came from.
    tools::writeFile(at("FOND.BMP"), tools::bmp4(width, height, std::vector<std::uint8_t>(width * height, 9),
                                                 tools::vgaPalette()));
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("FOND.PNG"), width, height,
                                               std::vector<Rgba8>(width * height, vga(10))));
    // Three writers that keep alpha, two into PNG and one into a bitmap. The sprite has the same
    // name in each round and is read again after each conversion.
    for (const char* writer : {"convert {in} PNG32:{out}", "pamtopng {in} > {out}", "convert {in} BMP:{out}"}) {
        SCOPED_TRACE(writer);
        const auto file = std::string(writer).find("BMP:") != std::string::npos ? at("TROUS.BMP") : at("TROUS.PNG");
        ASSERT_NO_FATAL_FAILURE(outside::writeWith(writer, file, width, height, pixels));
        const auto converted = run({"convert", "--mask", file.string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const Bytes sprite = layout::readBytes(at("TROUS.spt")), mask = layout::readBytes(at("TROUS.msk"));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba8 c = pixels[y * width + x];
                const bool hole = c.a < 128;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), hole ? 15 : 0) << x << "," << y;
                // A hole is 0 in the sprite because the sprite is put with OR over what the mask
                // has kept: any other value would change the background there. Opaque black is 0
                // as well, and the mask's 0 is what makes it black.
                ASSERT_EQ(layout::arrayPixel(sprite, x, y), hole ? 0 : (x == 4 ? 0 : (x + y) % 16)) << x << "," << y;
            }

        // Over a bitmap and over a true-colour PNG of one colour, 9 and 10.
        for (const auto& [background, colour] : {std::pair{at("FOND.BMP"), 9}, std::pair{at("FOND.PNG"), 10}}) {
            const auto out = dir.path() / "over.png";
            // Draws sprite and mask over the background and compares the result. Background and
            // opaque pixels are both checked, so exchanged masks could not pass.
            const auto drawn = run({"render", at("TROUS.spt").string(), "--over", background.string(), "--mask",
                                    at("TROUS.msk").string(), "-o", out.string()});
            ASSERT_EQ(drawn.status, 0) << drawn.errors;
            const auto png = fixtures::readPng(out);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const Rgba8 c = pixels[y * width + x];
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
    const auto stripes = fixtures::stripes(10, 4);
    // The stripes are stored with their own indices in a 4-bit bitmap, whose colour 0 would be
    // clear if nothing were said.
    tools::writeFile(at("N.BMP"), tools::bmp4(10, 4, stripes.pixels, tools::vgaPalette()));
    const auto converted = run({"convert", "--mask", "--transparent", "5", at("N.BMP").string()});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Bytes sprite = layout::readBytes(at("N.spt")), mask = layout::readBytes(at("N.msk"));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            const int index = stripes.at(x, y);
            // Index 5 is stored as 0 and gets mask 15. Index 0 is stored as 0 too, but with mask
            // 0, so it is drawn black.
            EXPECT_EQ(layout::arrayPixel(sprite, x, y), index == 5 ? 0 : index) << x << "," << y;
            EXPECT_EQ(layout::arrayPixel(mask, x, y), index == 5 ? 15 : 0) << x << "," << y;
        }
    // One past the top, one below the bottom, and no number. All three are mistakes in the command
    // line, hence 2 and not 1.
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
    // The frame comes from the place on the sheet, four across: (20, 18) gives 1 * 4 + 1 = 5 and
    // (4, 2) inside it. The black pixel is settled before the diamond, so it is opaque.
    const int k = y / 16 * 4 + x / 16, cx = x % 16, cy = y % 16;
    if (cx == 8 && cy == 8) return vga(0);
    if (std::abs(cx - 8) + std::abs(cy - 8) > 8) return {0, 0, 0, 0};
    // The left half of frame k takes colour k + 1 and the right half k + 8. Frame 3 has 4 and 11,
    // and frame 7 has 8 and 15, so the colours stay from 1 to 15 and black is left to the one
    // pixel above.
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
    // A frame of 16x16 takes 4 + 4 * 2 * 16 = 132 bytes, or 66 words, the step that the listings
    // further down multiply by k.
    ASSERT_EQ(static_cast<long>(sprite.size()), 8 * layout::arrayBytes(16, 16));
    ASSERT_EQ(mask.size(), sprite.size());
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const Bytes s = layout::arrayAt(sprite, 16, 16, k), m = layout::arrayAt(mask, 16, 16, k);
        ASSERT_EQ(layout::word(s, 0), 16);
        ASSERT_EQ(layout::word(s, 1), 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Goes back from frame and place to the sheet: frame 5 starts at x = 16, y = 16.
                // It is the same numbering as in sheetPixel, the other way round.
                const Rgba8 c = sheetPixel(k % 4 * 16 + x, k / 4 * 16 + y);
                ASSERT_EQ(layout::arrayPixel(m, x, y), c.a == 0 ? 15 : 0) << x << "," << y;
                // Opaque pixels are compared as six-bit colours through the standard registers,
                // clear ones must be 0.
                if (c.a != 0) ASSERT_EQ(rt::standardPalette()[layout::arrayPixel(s, x, y)], sixBits(c)) << x << "," << y;
                else ASSERT_EQ(layout::arrayPixel(s, x, y), 0) << x << "," << y;
            }
    }

    // Eight frames of 66 words make 528 elements, so the array goes from 0 to 527.
    const auto report = run({"info", at("PLANCHE.spt").string()});
    EXPECT_NE(report.out.find("images             : 8 tableaux complets de 66 mots : l'image k à partir de l'élément k * 66\n"),
              std::string::npos) << report.out;
    EXPECT_NE(report.out.find("complet            : oui\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("DIM PlancheSpr(0 TO 527) AS INTEGER"), std::string::npos) << report.out;

    // The grid is not given to info here, and still the listing must place frame k at k * 66, with
    // the same step for mask and sprite.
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
        for (int x = 0; x < 16; ++x) ASSERT_EQ(five.at(x, y), layout::arrayPixel(layout::arrayAt(sprite, 16, 16, 5), x, y));
    // Frames are counted from 0, so 8 is the first that does not exist. The message gives both the
    // count and the range.
    const auto beyond = run({"render", at("PLANCHE.spt").string(), "--frame", "8", "-o", out.string()});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.errors.find("pas d'image 8, il en a 8 (de 0 à 7)"), std::string::npos) << beyond.errors;
    // The interactive viewer has no choice of frame in this test and must read the file of eight
    // arrays as its first.
    auto viewer = keys("1planche{Enter}");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(viewer->pixel(x, y), layout::arrayPixel(layout::arrayAt(sprite, 16, 16, 0), x, y));

    // 64 divides by 16, but 32 does not by 15. One side that does not fit is enough for a refusal.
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
    // A9h and AAh both give 42 in six bits, so this entry and the standard blue come to the same
    // register. It stands first and pushes the sixteen others one place on.
    std::vector<outside::Rgb8> table{{0x00, 0x00, 0xA9}};
    for (int c = 15; c >= 0; --c) table.push_back({vga(c).r, vga(c).g, vga(c).b});
    std::vector<Rgba8> pixels;
    for (int i = 0; i < 17 * 3; ++i) pixels.push_back({table[i % 17].r, table[i % 17].g, table[i % 17].b, 255});
    ASSERT_NO_FATAL_FAILURE(
        outside::writeWith("pnmtopng -palette={palette} {in} > {out}", at("DIXSEPT.PNG"), 17, 3, pixels, table));
    const auto converted = run({"convert", at("DIXSEPT.PNG").string()});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Bytes sprite = layout::readBytes(at("DIXSEPT.spt"));
    // Column x shows entry x. Columns 0 and 15 are the two blues and both give 1, column 1 gives
    // 15, and column 16, the entry that no register number could hold, gives black, 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(layout::arrayPixel(sprite, x, y), x == 0 ? 1 : 16 - x) << x << "," << y;
}

TEST_F(Pictures, AColourThePaletteLacksIsRefusedUnlessNearestTakesIt)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    // Every standard colour but light magenta and yellow (13, 14), and orange twice.
    std::vector<Rgba8> pixels;
    // Colours 13 and 14 are replaced by white. The picture then lacks them, and it is the orange
    // alone that no register has.
    for (int i = 0; i < 16 * 5; ++i) pixels.push_back(vga(i % 16 == 13 || i % 16 == 14 ? 15 : i % 16));
    // Pixel (12, 3) and pixel (1, 4). In reading order the first comes first although its x is
    // larger, and that is the place the message must name; --nearest must count both.
    pixels[3 * 16 + 12] = {0xFF, 0x80, 0x00, 255};
    pixels[4 * 16 + 1] = {0xFF, 0x80, 0x00, 255};
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("ORANGE.PNG"), 16, 5, pixels));
    const auto before = dir.files();
    const auto refused = run({"convert", "--mask", at("ORANGE.PNG").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "sprite12 convert : " + at("ORANGE.PNG").string() +
                                  " : couleur #FF8000 absente de la palette, en (12, 3) : essayez --dither, ou sprite12 palette "
                                  "pour choisir les registres\n");
    // The picture is refused before anything is written, the mask included.
    EXPECT_EQ(dir.files(), before);

    const auto nearest = run({"convert", "--mask", "--nearest", at("ORANGE.PNG").string()});
    ASSERT_EQ(nearest.status, 0) << nearest.errors;
    EXPECT_NE(nearest.errors.find("2 pixels ont pris la couleur la plus proche de la palette"), std::string::npos)
        << nearest.errors;
    // (63, 32, 0) in six bits: the nearest of the standard colours by ΔE, lowest index on a tie.
    const rt::Palette standard = rt::standardPalette();
    int best = 0;
    // Both colours are in six bits, the scale of the registers: FFh becomes 63 and 80h becomes 32.
    const auto distance = [](rt::Rgb6 a, rt::Rgb6 b) {
        return deltae::distance(deltae::labOf6(a.r, a.g, a.b), deltae::labOf6(b.r, b.g, b.b));
    };
    // A strict comparison keeps the earlier index when two colours are equally far.
    for (int i = 0; i < 16; ++i)
        if (distance(standard[i], {63, 32, 0}) < distance(standard[best], {63, 32, 0})) best = i;
    EXPECT_EQ(layout::arrayPixel(layout::readBytes(at("ORANGE.spt")), 12, 3), best);

    // A palette that has the colour takes it exactly: a PNG with a table, then
    // a bitmap that holds it twice, where the lower register wins.
    std::vector<Rgba8> swatches;
    // Orange takes the place of entry 14, yellow, which the picture does not use, so the palette
    // has a register for each of its colours and --nearest is not needed.
    for (int i = 0; i < 16; ++i) swatches.push_back(i == 14 ? Rgba8{0xFF, 0x80, 0x00, 255} : vga(i));
    std::vector<outside::Rgb8> table;
    for (const auto& c : swatches) table.push_back({c.r, c.g, c.b});
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("pnmtopng -palette={palette} {in} > {out}", dir.path() / "PAL.PNG", 16, 1,
                                               swatches, table));
    const auto own = run({"convert", "--palette", (dir.path() / "PAL.PNG").string(), at("ORANGE.PNG").string()});
    ASSERT_EQ(own.status, 0) << own.errors;
    EXPECT_EQ(layout::arrayPixel(layout::readBytes(at("ORANGE.spt")), 12, 3), 14);
    auto twice = tools::vgaPalette();
    // The entries are blue first, so these three bytes are the same orange. Entries 13 and 14 both
    // hold it, and the lower one must be taken.
    twice[13] = twice[14] = {0x00, 0x80, 0xFF};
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
    // Three bytes an entry, red first, as the format wants them.
    for (int i = 0; i < 16; ++i) table += {static_cast<char>(vga(i).r), static_cast<char>(vga(i).g), static_cast<char>(vga(i).b)};
    // 8 bits a sample and colour type 3, which is a picture of indices into the table: header,
    // table and pixels have to come in that order.
    return testpng::pngFile(testpng::header(width, height, 8, 3) + testpng::chunk("PLTE", table) +
                            testpng::chunk("IDAT", testpng::compressed(height, [&](std::uint32_t y) {
                                // Each row of a PNG starts with a byte that names its filter; 0
                                // means that the bytes after it are the pixels as they are.
                                std::string row(1, '\0');
                                // Blocks of 16x16 in one colour, which goes up by one to the right
                                // and downwards, so a cell of the grid holds a single index.
                                for (std::uint32_t x = 0; x < width; ++x) row += static_cast<char>((x / 16 + y / 16) % 16);
                                return row;
                            })));
}

// 4096x4096 at 16 bits a sample, 100 MB of pixels in less than 1 MB of file:
// each command refuses it by the size its own use allows, from its header,
// as it refuses the same header with no pixels after it.
TEST_F(Pictures, AHugePngIsRefusedFromItsHeaderByTheLimitOfEachCommand)
{
    // 16 bits and colour type 2 make 6 bytes a pixel: 4096 * 4096 * 6 is 100,663,296 bytes once
    // unpacked. Rows of zeros compress to very little, which keeps the file small.
    const std::string header = testpng::header(4096, 4096, 16, 2);
    std::ofstream(at("ENORME.PNG"), std::ios::binary) << testpng::pngFile(
        header + testpng::chunk("IDAT", testpng::compressed(4096, [](std::uint32_t) { return std::string(1 + 6 * 4096, '\0'); })));
    // This second file ends after the header. A command that went on to the pixels before it
    // looked at the size would give another reason than the one expected.
    std::ofstream(at("ENTETE.PNG"), std::ios::binary) << testpng::kSignature + header;
    // A small valid bitmap with its sprite and mask, so that in the commands which take two files
    // the huge one is the only thing to refuse.
    fixtures::writeBitmap(at("BALLE.BMP"), fixtures::stripes(23, 23));
    ASSERT_EQ(run({"convert", "--mask", at("BALLE.BMP").string()}).status, 0);
    const std::string screen = "image de 4096x4096 : plus grande que l'écran (640x480)";
    const std::string sheet = "image de 4096x4096 : trop grande (au plus 32767x32767 et 1310720 pixels)";
    for (const auto& huge : {at("ENORME.PNG"), at("ENTETE.PNG")}) {
        SCOPED_TRACE(huge.filename().string());
        // The limit follows the use: one picture has to fit the screen, a sheet or a palette may
        // have 1,310,720 pixels. The cell is judged before the sheet: 4096 is no multiple of 15,
        // and 512x512 divides it well but is taller than 480, so both get a reason of their own
        // though the sheet is too large as well.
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
    const auto taken = run({"convert", "--grid", "16x16", at("GRANDE.PNG").string()});
    ASSERT_EQ(taken.status, 0) << taken.errors;
    // Its 5,120 frames of 66 words go in parts of 496 (32,736 words).
    long written = 0;
    // 80 * 64 cells make 5,120 frames. A part takes 32,767 / 66 = 496 of them, so ten parts are
    // full and the eleventh holds 5,120 - 4,960 = 160.
    for (int part = 0; part <= 10; ++part) {
        const auto file = at("GRANDE" + (part == 0 ? std::string() : std::to_string(part)) + ".spt");
        const long bytes = static_cast<long>(std::filesystem::file_size(file));
        EXPECT_EQ(bytes, (part < 10 ? 496 : 160) * layout::arrayBytes(16, 16)) << file;
        written += bytes;
    }
    EXPECT_FALSE(std::filesystem::exists(at("GRANDE11.spt")));
    // The sum over the parts must be all the frames, so none was lost or written twice where one
    // file ends and the next begins.
    EXPECT_EQ(written, 80 * 64 * layout::arrayBytes(16, 16));
    // One more row of cells gives 1280 * 1040 = 1,331,200 pixels, over the limit although both
    // sides are far below 32,767.
    std::ofstream(at("GRANDE.PNG"), std::ios::binary) << standardPng(1280, 1040);
    EXPECT_NE(run({"convert", "--grid", "16x16", at("GRANDE.PNG").string()}).errors.find(
                  "image de 1280x1040 : trop grande (au plus 32767x32767 et 1310720 pixels)"),
              std::string::npos);
}

class Remap : public fixtures::CommandTest {
protected:
    // The standard index of each pixel of a 20x10 picture, mostly light red and yellow.
    static std::vector<int> art()
    {
        // All sixteen colours are here, 12 and 14 three times each. The first met is 12, so a
        // table written in the order of meeting does not start with black, and most indices come
        // out changed.
        const int order[20] = {12, 14, 12, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 0, 12, 14};
        std::vector<int> indices;
        // Each row is the one above moved one place to the left, so each colour appears in each
        // row and in many columns.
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
    // Just the last comma is replaced, and a single number has none: 4 stays "4", and 1, 2, 4
    // become "1, 2 et 4".
    if (const auto last = text.rfind(", "); last != std::string::npos) text.replace(last, 2, " et ");
    return text;
}

// ImageMagick's -remap onto PAL.BMP writes PAL.BMP's colours in the order it
// meets them: --palette puts every pixel in the register of its colour, and
// lets the background through nowhere, register 0 included; without it,
// the picture keeps its indices, and convert and info name the registers
// whose colours the game would show wrong.
TEST_F(Remap, AnImageMagickRemapTakesTheRegisterOfEachColour)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    const auto indices = art();
    // The standard colours as plain red, green and blue, to be handed to the writer as the picture
    // that it maps onto.
    std::vector<Rgb8> standard;
    for (int i = 0; i < 16; ++i) standard.push_back({vga(i).r, vga(i).g, vga(i).b});
    // {palette} holds PAL.BMP's colours as pixels, which -remap takes.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} -dither None -remap {palette} PNG8:{out}", at("ART8.PNG"), 20,
                                               10, colours(indices), standard));
    const auto png = fixtures::readPng(at("ART8.PNG"));
    std::vector<int> differing;
    int wrong = 0;
    // The registers that differ are worked out from the file that the writer made. Entry 0 counts
    // here, unlike in tableWarning, because nothing in this PNG is transparent and its colour is
    // shown too.
    for (int i = 0; i < 16; ++i) {
        const Rgba8 c = vga(i);
        if (png.palette.at(i) != Rgb8{c.r, c.g, c.b}) differing.push_back(i);
    }
    for (int i = 0; i < 200; ++i) wrong += png.indices[i] != indices[i];
    // If the writer had kept the standard order, the mapping would have nothing to do and the
    // checks below would pass without it.
    ASSERT_GT(wrong, 100) << "ImageMagick kept the standard order: nothing to show";

    const auto mapped = run({"convert", "--mask", "--palette", at("PAL.BMP").string(), at("ART8.PNG").string()});
    ASSERT_EQ(mapped.status, 0) << mapped.errors;
    // With a palette that has each colour, nothing was approximated and nothing differs, so not
    // one line may be printed.
    EXPECT_EQ(mapped.errors, "");
    const Bytes sprite = layout::readBytes(at("ART8.spt")), mask = layout::readBytes(at("ART8.msk"));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // The index expected is the one of the art before the writer changed the numbering:
            // the register has to follow the colour, not the number in the file.
            const int want = indices[static_cast<std::size_t>(y * 20 + x)];
            ASSERT_EQ(layout::arrayPixel(sprite, x, y), want) << x << "," << y;
            ASSERT_EQ(layout::arrayPixel(mask, x, y), 0) << x << "," << y;
        }

    // Without --palette the same picture keeps its own numbers and replaces the sprite just
    // checked. The run succeeds, and the message is a warning.
    const auto kept = run({"convert", at("ART8.PNG").string()});
    ASSERT_EQ(kept.status, 0) << kept.errors;
    EXPECT_EQ(kept.errors, "sprite12 convert : " + at("ART8.PNG").string() + " : sa table diffère de la palette de SPRITES/PAL.BMP aux registres " +
                               listed(differing) +
                               " : le jeu les montrera dans les couleurs de sa palette ; essayez --palette SPRITES/PAL.BMP "
                               "(chaque pixel au registre de sa couleur), ou les lignes PALETTE de sprite12 info --basic " +
                               at("ART8.PNG").string() + "\n");
    // The numbers of the file are kept as they are, the wrong ones included, so that the PALETTE
    // lines of the listing still fit the sprite.
    const Bytes own = layout::readBytes(at("ART8.spt"));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(layout::arrayPixel(own, i % 20, i / 20), png.indices[i] == 0 ? 0 : png.indices[i]);

    const auto report = run({"info", at("ART8.PNG").string()});
    EXPECT_NE(report.out.find("palette            : sa table diffère de la palette de SPRITES/PAL.BMP aux registres " + listed(differing) +
                              " : voir --palette, ou les lignes PALETTE de --basic\n"),
              std::string::npos) << report.out;
    // Once a palette is named, the registers are given by colour, and the line on a table that
    // differs has no more reason to be there.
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
    // Four swaps. Both entries used: both named. One of them used: that one alone, in the
    // singular. Neither used: nothing. The last swaps 0 with 15, where 0 is the transparent colour
    // and 15 is not used, so nothing again.
    const Case cases[] = {
        {"DEUX.BMP", {0, 1, 4, 9, 12}, {4, 12}, "aux registres 4 et 12"},
        {"UN.BMP", {0, 1, 4, 9}, {4, 13}, "au registre 4"},
        {"AUCUN.BMP", {0, 1, 2, 3}, {10, 11}, ""},
        {"FOND.BMP", {0, 1, 2, 3}, {0, 15}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto table = tools::vgaPalette();
        // The swap changes two entries of the table while the pixels keep their numbers, so the
        // picture shows the wrong colour at just those indices.
        std::swap(table[static_cast<std::size_t>(c.swap.first)], table[static_cast<std::size_t>(c.swap.second)]);
        std::vector<std::uint8_t> pixels;
        // The indices listed are repeated over the 24 pixels of an 8x3 picture, so each of them is
        // really used and no other is.
        for (std::size_t i = 0; i < 24; ++i) pixels.push_back(c.used[i % c.used.size()]);
        tools::writeFile(at(c.file), tools::bmp4(8, 3, pixels, table));
        const auto converted = run({"convert", at(c.file).string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const auto report = run({"info", at(c.file).string()});
        // In the quiet cases both commands are searched for the words that would announce a
        // difference; in the others both must name the same registers.
        if (c.said.empty()) {
            // Only what its colour 0 lets through is said.
            EXPECT_EQ(converted.errors.find("sa table diffère"), std::string::npos) << converted.errors;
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
