// The bitmap reader on bytes in memory: files of every depth outside writers
// make, colour masks, and what stops a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bitmap_bytes.h"
#include "layout.h"
#include "temp_folder.h"
#include "formats/bmp/reader.h"

namespace {

using bmpbytes::bitmap;
using bmpbytes::bytes;
using bmpbytes::colourAt;
using bmpbytes::Layout;
using bmpbytes::greys;
using bmpbytes::put32;
using bmpbytes::read;
using bmpbytes::rle8File;
using bmpbytes::rleFile;
using formats::Rgba;

// The picture of a file read without refusal.
formats::Picture picture(const std::string& file)
{
    // The byte limit 1 << 26 is 4096 x 4096 x 4, room for a 32-bit picture of the largest size.
    // The check is EXPECT because ASSERT needs a function returning void; after a refusal the
    // caller goes on with an empty Picture.
    const auto b = read(file, {4096, 4096, 1 << 26});
    EXPECT_FALSE(b.refusal) << *b.refusal;
    return b.refusal ? formats::Picture{} : formats::bmpPicture(b);
}

// Goes row by row from the top, the order Source::pixels has, so the two vectors compare directly.
// An index past the table makes colourAt throw.
std::vector<Rgba> colours(const formats::Picture& p)
{
    std::vector<Rgba> all;
    for (long y = 0; y < p.height; ++y)
        for (long x = 0; x < p.width; ++x) all.push_back(colourAt(p, x, y));
    return all;
}

TEST(BmpHeader, UnknownHeadersAndNonBitmapsAreNamedAsSuch)
{
    // The zeros bring this to 108 bytes, more than the 54 of the headers, so the refusal rests on
    // the first bytes and not on the length. The two-byte file below has the right letters and
    // fails on length instead.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string(100, '\0');
    const auto b = read(png);
    ASSERT_TRUE(b.refusal);
    EXPECT_TRUE(b.refusal->starts_with("ce n'est pas un BMP")) << *b.refusal;
    EXPECT_FALSE(b.headerRead);
    const auto tiny = read("BM");
    EXPECT_EQ(tiny.refusal.value_or(""), "fichier tronqué : 2 octets, trop court pour un BMP");
}

TEST(BmpHeader, AColourCountAboveSixteenKeepsTheFirstSixteen)
{
    // The length 4 is given because the stream holds a zero byte, where a plain literal would end.
    // It is a run of two pixels, colours 1 and 2, then the end-of-bitmap code 0, 1.
    std::string file = rleFile(2, 1, std::string("\x02\x12\x00\x01", 4));
    file[46] = 0, file[47] = 1;  // 256 colours said, 16 there before the pixels
    const auto b = read(file);
    ASSERT_FALSE(b.refusal) << *b.refusal;
    EXPECT_EQ(b.colours.size(), 16u);
    EXPECT_EQ(b.colours[15], (formats::BmpColour{255, 255, 255}));
}

TEST(BmpHeader, TheColourTableTakesWhatTheHeaderSaysUpToTwoToTheBitsAndWhatLiesBeforeThePixels)
{
    // taken is the smallest of the count said, two to the bits and the entries stored, a count of
    // 0 standing for two to the bits. So 300 said at 8 bits gives 256, 20 stored give 20, and 5
    // stored at 1 bit give 2. At 24 bits nothing is taken.
    struct Case {
        int bits;
        long used;
        int stored;  // entries between the header and the pixels
        std::size_t taken;
    };
    for (const Case& c : {Case{8, 0, 256, 256}, Case{8, 300, 256, 256}, Case{8, 0, 20, 20}, Case{8, 12, 256, 12},
                          Case{1, 0, 2, 2}, Case{1, 0, 5, 2}, Case{1, 1, 2, 1}, Case{24, 0, 3, 0}}) {
        const auto b = read(bitmap({.width = 1, .height = 1, .bits = c.bits, .coloursUsed = c.used,
                                    .table = greys(c.stored), .pixels = std::string(4, '\0')}));
        ASSERT_FALSE(b.refusal) << *b.refusal;
        EXPECT_TRUE(b.coloursRead);
        EXPECT_EQ(b.colours.size(), c.taken) << c.bits << " bits, " << c.used << " said, " << c.stored << " there";
    }
}

TEST(BmpHeader, AViewerAskingForFourBitsStopsOtherDepthsBeforeTheirColours)
{
    const std::string eight =
        bitmap({.width = 2, .height = 2, .bits = 8, .table = greys(256), .pixels = std::string(8, '\1')});
    // The fourth limit is the depth asked for; kScreen leaves it out, and the same file is then
    // taken. headerRead without coloursRead shows that the refusal falls between those two steps.
    const auto b = read(eight, {640, 480, 32767, 4});
    EXPECT_EQ(b.refusal.value_or(""), "8 bits par pixel : il en faut 4");
    EXPECT_TRUE(b.headerRead);
    EXPECT_FALSE(b.coloursRead);
    EXPECT_TRUE(b.colours.empty());
    EXPECT_FALSE(read(eight).refusal);
    const std::string one = bitmap({.width = 2, .height = 2, .bits = 1, .table = greys(2), .pixels = std::string(8, '\0')});
    EXPECT_EQ(read(one, {640, 480, 32767, 4}).refusal.value_or(""), "1 bit par pixel : il en faut 4");

    // The stream gives pixels 1, 2, 1, an end of line, pixels 3, 4 and the end of the bitmap. The
    // second run stops one pixel short of the width, and asking for the right depth must not
    // change how that is filled.
    const std::string four = rleFile(3, 2, bytes({3, 0x12, 0, 0, 2, 0x34, 0, 1}));
    const auto asked = read(four, {640, 480, 32767, 4}), any = read(four);
    ASSERT_FALSE(asked.refusal) << *asked.refusal;
    EXPECT_EQ(asked.rows, any.rows);
    EXPECT_EQ(asked.colours, any.colours);
}

TEST(BmpHeader, DepthsAndCompressionsOutsideTheTakenOnesAreRefused)
{
    // 64 pixel bytes are more than the 16 that 2x2 needs at 32 bits, so missing rows cannot be the
    // cause of a refusal here.
    const auto with = [](int bits, std::uint32_t compression, std::vector<std::uint32_t> masks = {}) {
        return bitmap({.width = 2, .height = 2, .bits = bits, .compression = compression, .masks = masks,
                       .pixels = std::string(64, '\0')});
    };
    struct Case {
        std::string what, file, refusal;
    };
    const std::string depths = " bits par pixel non pris en charge (1, 4, 8, 24 ou 32)";
    // The depth is judged before the compression: 16 bits with masks and 0 bits with compression 5
    // both get the depth message. RLE8 is refused at 4 bits and RLE4 at 8, since each goes with
    // its own depth.
    const Case cases[] = {
        {"16 bits", with(16, 0), "16" + depths},
        {"16 bits with masks", with(16, 3, {0xF800, 0x7E0, 0x1F}), "16" + depths},
        {"2 bits", with(2, 0), "2" + depths},
        {"0 bits", with(0, 5), "0 bit par pixel non pris en charge (1, 4, 8, 24 ou 32)"},
        {"RLE8 at 4 bits", with(4, 1), "compression RLE8 non prise en charge"},
        {"RLE4 at 8 bits", with(8, 2), "compression RLE4 non prise en charge"},
        {"RLE8 at 1 bit", with(1, 1), "compression RLE8 non prise en charge"},
        {"RLE8 at 24 bits", with(24, 1), "compression RLE8 non prise en charge"},
        {"BITFIELDS at 24 bits", with(24, 3, {0xFF, 0xFF00, 0xFF0000}), "compression BITFIELDS non prise en charge"},
        {"BITFIELDS at 8 bits", with(8, 3, {0xE0, 0x1C, 0x3}), "compression BITFIELDS non prise en charge"},
        {"ALPHABITFIELDS at 24 bits", with(24, 6), "compression ALPHABITFIELDS non prise en charge"},
        {"JPEG at 32 bits", with(32, 4), "compression JPEG non prise en charge"},
        {"PNG at 24 bits", with(24, 5), "compression PNG non prise en charge"},
    };
    for (const auto& c : cases) {
        const auto b = read(c.file);
        EXPECT_EQ(b.refusal.value_or(""), c.refusal) << c.what;
        EXPECT_FALSE(b.coloursRead) << c.what;
    }
}

TEST(BmpHeader, MasksPixelsAndRowsMustAllBeThere)
{
    // Three masks after a 40-byte header end at 54 + 12 = 66, and 3x2 at 32 bits takes exactly 24
    // bytes, so this file is whole until a case damages it.
    const std::string masked = bitmap({.width = 3, .height = 2, .bits = 32, .compression = 3,
                                       .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = std::string(24, '\0')});
    auto pixelsInMasks = masked;
    put32(pixelsInMasks, 10, 60);
    auto noRoomForTable = rleFile(2, 1, bytes({0, 1}));
    put32(noRoomForTable, 10, 50);
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows need 24 and one byte is missing.
    // At 32 bits a row is 12 bytes without padding, which is why both cuts share one message.
    const std::string rgb = bitmap({.width = 3, .height = 2, .bits = 24, .pixels = std::string(23, '\0')});
    struct Case {
        std::string what, file, refusal;
    };
    const std::string rowsCut = "fichier tronqué : 23 octets d'image pour 3x2, il en faut 24";
    const Case cases[] = {
        {"masks cut", masked.substr(0, 60), "fichier tronqué : 60 octets, les masques de couleur finissent à l'octet 66"},
        {"pixels in the masks", pixelsInMasks, "les pixels commenceraient à l'octet 60, dans l'en-tête (66 octets)"},
        {"pixels in the header", noRoomForTable, "les pixels commenceraient à l'octet 50, dans l'en-tête (54 octets)"},
        {"24-bit rows cut", rgb, rowsCut},
        {"32-bit rows cut", masked.substr(0, masked.size() - 1), rowsCut},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.file).refusal.value_or(""), c.refusal) << c.what;
}

TEST(BmpHeader, TheByteLimitCountsTheRowsAtTheFilesDepth)
{
    // 10x10 at 32 bits: 400 bytes; at 24 bits 32 a row, 320; at 1 bit 4 a
    // row, 40. The colour table some writers put before 24 and 32 bits is
    // passed over.
    const auto file = [](int bits) {
        return bitmap({.width = 10, .height = 10, .bits = bits, .table = greys(2), .pixels = std::string(400, '\0')});
    };
    // The limit itself is still allowed: 400 bytes pass at 400 and fail at 399, and the other
    // depths are tried one byte apart in the same way.
    EXPECT_EQ(read(file(32), {640, 480, 399}).refusal.value_or(""),
              "400 octets d'image : au plus 399 (255x255 par exemple)");
    EXPECT_FALSE(read(file(32), {640, 480, 400}).refusal);
    EXPECT_TRUE(read(file(24), {640, 480, 319}).refusal);
    EXPECT_FALSE(read(file(24), {640, 480, 320}).refusal);
    EXPECT_TRUE(read(file(1), {640, 480, 39}).refusal);
    const auto one = read(file(1), {640, 480, 40});
    ASSERT_FALSE(one.refusal) << *one.refusal;
    EXPECT_EQ(one.rows.size(), 40u);
}

TEST(BmpHeader, TheCallersRuleRefusesFromTheHeaderBeforeAnyRowIsRead)
{
    // An RLE8 stream of a few bytes would fill 700x700 rows of 490,000 bytes.
    const std::string large = rle8File(700, 700, bytes({255, 1, 0, 1}));
    const std::string small = rle8File(3, 2, bytes({3, 7, 0, 0, 3, 9, 0, 1}));
    // The stream's four bytes end the file, so the pixels start at 54 + 4 * 256 = 1078.
    const long pixelsAt = static_cast<long>(large.size()) - 4;
    std::vector<std::pair<long, long>> asked;
    // The size limits let 700x700 through and the byte limit of 0 stops neither file, so refusing
    // the large one is left to the rule.
    formats::BmpLimits limits{4096, 4096, 0, 0, 1 << 24};
    limits.rule = [&](long width, long height) -> std::optional<std::string> {
        asked.emplace_back(width, height);
        if (width > 640 || height > 480) return "plus grande que l'écran";
        return std::nullopt;
    };
    long furthest = 0;
    // Passes on bytes of large and notes the highest end offset requested. It refers to large and
    // furthest, which must stay alive while it is read.
    const formats::ByteSource watched{static_cast<long>(large.size()), [&](long offset, long count) {
                                          furthest = std::max(furthest, offset + count);
                                          return large.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
                                      }};
    const auto refused = formats::readBmp(watched, limits);
    EXPECT_EQ(refused.refusal.value_or("lu"), "plus grande que l'écran");
    EXPECT_TRUE(refused.rows.empty());
    EXPECT_LE(furthest, pixelsAt) << "no byte of the rows is read";
    EXPECT_EQ(asked, (std::vector<std::pair<long, long>>{{700, 700}}));

    const auto taken = read(small, limits);
    ASSERT_FALSE(taken.refusal) << *taken.refusal;
    EXPECT_EQ(asked.back(), (std::pair<long, long>{3, 2}));
    // The screen's own limits say so first, as the viewer says it.
    limits.screen = true, limits.width = 640, limits.height = 480;
    EXPECT_EQ(read(large, limits).refusal.value_or("lu"), "image de 700x700 : plus grande que l'écran (640x480)");
}

// Little-endian 32-bit pixels, the bottom row first as the file keeps them.
std::string words(std::initializer_list<std::uint32_t> values)
{
    // put32 writes through at(), which throws past the end, so the string gets its full length
    // first. The word 0x80102030 becomes the bytes 30 20 10 80.
    std::string s(4 * values.size(), '\0');
    std::size_t at = 0;
    for (const auto v : values) put32(s, at, v), at += 4;
    return s;
}

TEST(Bmp32, MasksAnywhereInTheWordAreTakenToEightBits)
{
    // Red in the low 10 bits, green the next 10, blue the next 10, two bits
    // unused: full, empty, half (512 of 1023 is 127.6).
    const auto p = picture(bitmap({.width = 3, .height = 1, .bits = 32, .compression = 3,
                                   .masks = {0x000003FF, 0x000FFC00, 0x3FF00000},
                                   .pixels = words({0xC00003FF, 0x3FF00000, 0x000FFE00})}));
    EXPECT_FALSE(p.alpha);
    EXPECT_EQ(p.kind, "BMP de 32 bits");
    ASSERT_EQ(p.colours.size(), 3u);
    EXPECT_EQ(p.colours[0], (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(p.colours[1], (Rgba{0, 0, 255, 255}));
    // 0x000FFE00 holds all ten green bits and 0x200 = 512 of red. 512 * 255 / 1023 must be rounded
    // to 128; cutting it off would give 127.
    EXPECT_EQ(p.colours[2], (Rgba{128, 255, 0, 255}));

    // Eight-bit fields in an order of their own, and a 1-bit blue.
    const auto q = picture(bitmap({.width = 2, .height = 1, .bits = 32, .compression = 3,
                                   .masks = {0x0000FF00, 0xFF000000, 0x00000001},
                                   .pixels = words({0x12345601, 0xABCDEF00})}));
    // 0x12345601 splits into red 0x56, green 0x12 and blue 1, which is the full value of a 1-bit
    // field and so becomes 255. The byte 0x34 lies under no mask and is dropped.
    EXPECT_EQ(q.colours, (std::vector<Rgba>{{0x56, 0x12, 255, 255}, {0xEF, 0xAB, 0, 255}}));
}

TEST(Bmp32, AlphaComesFromAnAlphaMaskAndOnlyFromOne)
{
    // The top byte is the possible alpha: 0x80 in the first pixel, 0 in the second. Taken for
    // alpha without a mask, that 0 would make an opaque pixel vanish.
    const std::string pixels = words({0x80102030, 0x00405060});
    struct Case {
        std::string what;
        Layout layout;
        bool alpha;
        std::vector<Rgba> colours;
    };
    const std::vector<Rgba> opaque{{0x10, 0x20, 0x30, 255}, {0x40, 0x50, 0x60, 255}};
    const std::vector<Rgba> seeThrough{{0x10, 0x20, 0x30, 0x80}, {0x40, 0x50, 0x60, 0}};
    // In a 124-byte header the four masks at 54 lie inside, and the pixels follow at 14 + 124 =
    // 138. The copies below change just what their case is about.
    Layout v5{.infoSize = 124, .width = 2, .height = 1, .bits = 32, .compression = 3,
              .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = pixels};
    Layout v5NoAlpha = v5, v5Rgb = v5, v5RgbNoAlpha = v5, v3 = v5, v2 = v5;
    v5NoAlpha.masks[3] = 0;
    // With no compression and the three colour masks zero, the colours must come from their usual
    // bytes while the alpha mask still counts.
    v5Rgb.compression = 0, v5Rgb.masks = {0, 0, 0, 0xFF000000};
    v5RgbNoAlpha.compression = 0;
    v5RgbNoAlpha.masks[3] = 0;
    // A 56-byte header ends at 70 and still contains the fourth mask, at 66. A 52-byte one ends at
    // 66, so the same four bytes lie after it and must not count as alpha.
    v3.infoSize = 56;
    v2.infoSize = 52;
    const Case cases[] = {
        {"BI_RGB, 40 bytes: the fourth byte is not alpha", {.width = 2, .height = 1, .bits = 32, .pixels = pixels},
         false, opaque},
        {"BITFIELDS, 40 bytes: three masks", {.width = 2, .height = 1, .bits = 32, .compression = 3,
                                               .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = pixels}, false, opaque},
        {"ALPHABITFIELDS, 40 bytes: four masks", {.width = 2, .height = 1, .bits = 32, .compression = 6,
                                                   .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = pixels},
         true, seeThrough},
        {"BITFIELDS, V5 header", v5, true, seeThrough},
        {"BITFIELDS, V5 header, no alpha mask", v5NoAlpha, false, opaque},
        {"BITFIELDS, 56 bytes", v3, true, seeThrough},
        {"BITFIELDS, 52 bytes: no alpha mask there", v2, false, opaque},
        {"BI_RGB, V5 header with an alpha mask", v5Rgb, true, seeThrough},
        {"BI_RGB, V5 header without", v5RgbNoAlpha, false, opaque},
    };
    for (const auto& c : cases) {
        const auto p = picture(bitmap(c.layout));
        EXPECT_EQ(p.alpha, c.alpha) << c.what;
        EXPECT_EQ(p.kind, c.alpha ? "BMP de 32 bits avec alpha" : "BMP de 32 bits") << c.what;
        EXPECT_EQ(p.colours, c.colours) << c.what;
    }
}

TEST(BmpPicture, RowsComeTopFirstWhicheverWayTheFileStoresThem)
{
    // 2x2 at 24 bits, rows padded to 8 bytes; then the same rows top-down.
    const std::string bottomUp = bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    const std::string topDown = bottomUp.substr(8) + bottomUp.substr(0, 8);
    const std::vector<Rgba> want{{9, 8, 7, 255}, {12, 11, 10, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}};
    const auto up = picture(bitmap({.width = 2, .height = 2, .bits = 24, .pixels = bottomUp}));
    const auto down = picture(bitmap({.width = 2, .height = -2, .bits = 24, .pixels = topDown}));
    EXPECT_EQ(up.kind, "BMP de 24 bits");
    EXPECT_FALSE(up.indexed);
    EXPECT_FALSE(up.alpha);
    EXPECT_EQ(up.colours, want);
    EXPECT_EQ(down.colours, want);
}

TEST(BmpPicture, OneBitRowsGiveTheirIndicesEvenPastAShortTable)
{
    // 10 wide: two bytes of pixels and two of padding a row; one colour in the table.
    const auto p = picture(bitmap({.width = 10, .height = 2, .bits = 1, .coloursUsed = 1, .table = {{200, 100, 50}},
                                   .pixels = bytes({0xFF, 0xC0, 0xFF, 0xFF, 0xA5, 0x40, 0, 0})}));
    EXPECT_TRUE(p.indexed);
    EXPECT_EQ(p.kind, "BMP de 1 bit");
    EXPECT_EQ(p.table, (std::vector<Rgba>{{200, 100, 50, 255}}));
    // The second stored row is the top one: 0xA5, 0x40 read from the highest bit gives 1 0 1 0 0 1
    // 0 1, then 0 1. Index 1 lies past the one-colour table and is kept as it is; colourAt would
    // throw on it, so the indices are compared directly.
    EXPECT_EQ(p.indices, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 0, 1,  //
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// Files outside writers make from a picture the test writes: PPM, or PAM with alpha.
struct Source {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // top row first
    // One pixel below 255 is enough. The answer picks the Netpbm format and the input's file
    // ending, and the picture's alpha flag is checked against it.
    bool alpha() const
    {
        return std::any_of(pixels.begin(), pixels.end(), [](const Rgba& c) { return c.alpha != 255; });
    }
};

// The 161 pixels differ in colour, as x * 11 and y * 37 together fix the position, and so fit a
// 256-entry table without loss. The largest values, 242, 222 and 140, stay within a byte. At 8 and
// 24 bits a row of 23 pixels needs padding.
Source manyColours()
{
    Source s{23, 7, {}};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.pixels.push_back({static_cast<std::uint8_t>(x * 11), static_cast<std::uint8_t>(y * 37),
                                static_cast<std::uint8_t>((x + y) * 5), 255});
    return s;
}

// Two colours fit a 1-bit file exactly. The condition is x * (y + 1) divisible by 3, which makes
// row 2 white throughout; 13 pixels a row end inside a byte.
Source twoColours()
{
    Source s{13, 5, {}};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.pixels.push_back((x * y + x) % 3 == 0 ? Rgba{255, 255, 255, 255} : Rgba{10, 20, 30, 255});
    return s;
}

// Alpha 0, 255 and 128 take turns with x + y. The fully transparent pixels have colours too, and
// as whole Rgba values are compared, the file has to bring those back.
Source holes()
{
    Source s{5, 3, {}};
    const std::uint8_t alphas[] = {0, 255, 128};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.pixels.push_back({static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 200,
                                alphas[(x + y) % 3]});
    return s;
}

// PPM has no alpha channel, so a picture with alpha goes out as PAM, four samples a pixel. The
// stream closes on return, which flushes the bytes before a converter opens the file.
void writeNetpbm(const std::filesystem::path& file, const Source& s)
{
    std::ofstream out(file, std::ios::binary);
    if (s.alpha())
        out << "P7\nWIDTH " << s.width << "\nHEIGHT " << s.height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    else
        out << "P6\n" << s.width << ' ' << s.height << "\n255\n";
    for (const auto& c : s.pixels) {
        out << static_cast<char>(c.red) << static_cast<char>(c.green) << static_cast<char>(c.blue);
        if (s.alpha()) out << static_cast<char>(c.alpha);
    }
}

// True when the shell command exits with 0. For convert the version text must name ImageMagick,
// since another program can bear that name; for others it is enough that the shell finds them.
bool have(const std::string& program)
{
    return std::system((program == "convert" ? "convert -version 2>/dev/null | grep -q ImageMagick"
                                             : "command -v " + program + " >/dev/null 2>&1")
                           .c_str()) == 0;
}

TEST(BmpFromOutsideWriters, EveryDepthGivesTheColoursItWasWrittenFrom)
{
    // infoSize, bits and compression are what the writer must have put in the file, checked before
    // the reader runs; indexed is what the reader must then report.
    struct Case {
        std::string program, arguments;  // "IN" and "OUT" stand for the files
        Source source;
        long infoSize;
        int bits;
        std::uint32_t compression;
        bool indexed;
    };
    const Case cases[] = {
        {"ppmtobmp", "-bpp 1 IN > OUT", twoColours(), 40, 1, 0, true},
        {"ppmtobmp", "-os2 -bpp 1 IN > OUT", twoColours(), 12, 1, 0, true},
        {"ppmtobmp", "-bpp 8 IN > OUT", manyColours(), 40, 8, 0, true},
        {"ppmtobmp", "-os2 -bpp 8 IN > OUT", manyColours(), 12, 8, 0, true},
        {"ppmtobmp", "-bpp 24 IN > OUT", manyColours(), 40, 24, 0, false},
        {"ppmtobmp", "-os2 -bpp 24 IN > OUT", manyColours(), 12, 24, 0, false},
        {"convert", "IN -type Palette -compress None BMP3:OUT", manyColours(), 40, 8, 0, true},
        {"convert", "IN -type Palette -compress RLE BMP3:OUT", manyColours(), 40, 8, 1, true},
        {"convert", "IN -type Palette BMP:OUT", manyColours(), 124, 8, 1, true},
        {"convert", "IN -type TrueColor BMP3:OUT", manyColours(), 40, 24, 0, false},
        {"convert", "IN -type TrueColor BMP:OUT", manyColours(), 124, 24, 0, false},
        {"convert", "IN BMP:OUT", holes(), 124, 32, 3, false},
    };
    // The cases need both tools, so one missing skips the whole test.
    if (!have("ppmtobmp") || !have("convert")) GTEST_SKIP() << "netpbm or ImageMagick missing";
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string what = c.program + " " + c.arguments;
        const auto in = folder.path() / (c.source.alpha() ? "in.pam" : "in.ppm"), out = folder.path() / "out.bmp";
        writeNetpbm(in, c.source);
        std::string command = c.program + " " + c.arguments + " 2>/dev/null";
        // The quotes keep a path with spaces one word for the shell. The program names are in
        // lower case, so the first IN found is the placeholder.
        command.replace(command.find("IN"), 2, "'" + in.string() + "'");
        command.replace(command.find("OUT"), 3, "'" + out.string() + "'");
        // The test stops on a failed command, as out.bmp could still be the file of the case
        // before.
        ASSERT_EQ(std::system(command.c_str()), 0) << what;

        // The file is what the writer was asked for.
        const auto file = layout::readBytes(out);
        ASSERT_EQ(layout::le32(file, 14), c.infoSize) << what;
        // The 12-byte header keeps width and height in two bytes each, so the depth sits at 24
        // instead of 28. It has no compression field, hence the condition below.
        ASSERT_EQ(layout::le16(file, c.infoSize == 12 ? 24 : 28), static_cast<unsigned>(c.bits)) << what;
        if (c.infoSize != 12) {
            ASSERT_EQ(layout::le32(file, 30), static_cast<long>(c.compression)) << what;
        }

        const auto p = picture(std::string(file.begin(), file.end()));
        EXPECT_EQ(p.width, c.source.width) << what;
        EXPECT_EQ(p.height, c.source.height) << what;
        EXPECT_EQ(p.indexed, c.indexed) << what;
        EXPECT_EQ(p.alpha, c.source.alpha()) << what;
        EXPECT_EQ(p.kind, "BMP de " + std::to_string(c.bits) + (c.bits == 1 ? " bit" : " bits") +
                              (c.source.alpha() ? " avec alpha" : ""))
            << what;
        // Indices are resolved through the table first, so the order in which a writer sorted its
        // colours does not matter.
        EXPECT_EQ(colours(p), c.source.pixels) << what;
    }
}

}  // namespace
