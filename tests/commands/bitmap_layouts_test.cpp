// Bitmaps as editors write them, through the keys a user presses and through
// convert: every information header in use, short colour tables, top-down
// rows, RLE4, bytes after the rows. The sprite and the mask hold the picture's
// own pixels in both paths, byte for byte the same, and the viewer shows it
// straight in its own colours.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "machine/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using fixtures::command;
using testpng::Rgb8;

// A bitmap file put together byte by byte, from the format's definition.
struct Handmade {
    // 12 switches bytesOf to the OS/2 layout, with 16-bit sizes and 3-byte colours; other values
    // use 32-bit fields and 4-byte colours, whatever the header's length.
    long infoSize = 40;
    int width = 0, height = 0;  // a negative height stores the rows top-down
    std::vector<Rgb8> table;
    // Written as given, not derived from the table: 0 is the format's way of saying the full 16
    // entries of a 4-bit bitmap, so a shorter table has to set it.
    long coloursUsed = 0;  // bytes 46-49
    // 0 for plain rows, 1 for RLE8, 2 for RLE4, 3 for BITFIELDS. The OS/2 header has no such
    // field, so bytesOf drops the value there.
    std::uint32_t compression = 0;
    Bytes pixels;  // the pixel data as stored
    long gap = 0;  // bytes between the colour table and the pixels
};

// Little-endian, and only the low 16 bits of v are kept. at() throws if the buffer does not
// already reach that far, so the buffer must be sized first.
void put16(Bytes& b, std::size_t at, unsigned v)
{
    b.at(at) = v & 0xFF;
    b.at(at + 1) = v >> 8 & 0xFF;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Lays out the file header, information header, table, gap and pixels in that order. With a
// 40-byte header and 16 colours the pixels start at 14 + 40 + 4 * 16 = 118; with 2 colours, at 62.
Bytes bytesOf(const Handmade& h)
{
    const bool os2 = h.infoSize == 12;
    const std::size_t entry = os2 ? 3 : 4;
    const std::size_t offset = 14 + h.infoSize + entry * h.table.size() + h.gap;
    // Zero filling matters: the gap, the spare fourth byte of each colour and the header fields
    // not set below all stay 0.
    Bytes b(offset, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, static_cast<std::uint32_t>(h.infoSize));
    if (os2) {
        put16(b, 18, h.width), put16(b, 20, h.height), put16(b, 22, 1), put16(b, 24, 4);
    } else {
        // The cast keeps a negative height as two's complement: -5 is stored as FB FF FF FF, and a
        // reader taking the field as signed sees top-down rows.
        put32(b, 18, h.width), put32(b, 22, static_cast<std::uint32_t>(h.height)), put16(b, 26, 1), put16(b, 28, 4);
        put32(b, 30, h.compression), put32(b, 34, static_cast<std::uint32_t>(h.pixels.size()));
        put32(b, 46, static_cast<std::uint32_t>(h.coloursUsed));
    }
    for (std::size_t i = 0; i < h.table.size(); ++i) {
        const std::size_t at = 14 + h.infoSize + entry * i;
        // Colours are stored blue first, the reverse of Rgb8's order; tableColour undoes the same
        // swap.
        b[at] = h.table[i].b, b[at + 1] = h.table[i].g, b[at + 2] = h.table[i].r;
    }
    b.insert(b.end(), h.pixels.begin(), h.pixels.end());
    // The total size is only known once the pixels are in. Bytes a caller appends afterwards are
    // not counted in this field, which is what the cases with trailing bytes rely on.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Uncompressed 4-bit rows: two pixels a byte, the left one high, each row
// padded to whole 32-bit words, the bottom row first unless `topDown`.
Bytes packedRows(const fixtures::Picture& picture, bool topDown = false)
{
    // A 13-pixel row takes 52 bits, so (52 + 31) / 32 = 2 words, or 8 bytes; five such rows make
    // the 40 bytes that info reports.
    const std::size_t rowBytes = (picture.width * 4 + 31) / 32 * 4;
    Bytes rows;
    for (int i = 0; i < picture.height; ++i) {
        const int y = topDown ? i : picture.height - 1 - i;
        Bytes row(rowBytes, 0);
        // Indices must stay below 16, or an odd pixel would spill into its left neighbour's half.
        // With an odd width the low half of the last used byte stays 0.
        for (int x = 0; x < picture.width; ++x) row[x / 2] |= picture.at(x, y) << (x % 2 == 0 ? 4 : 0);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

std::vector<Rgb8> vgaTable()
{
    std::vector<Rgb8> table;
    for (const auto& c : tools::vgaPalette()) table.push_back({c.r, c.g, c.b});
    return table;
}

// The colour of entry `index` of a bitmap's colour table, read where the
// format puts it: right after the information header.
Rgb8 tableColour(const Bytes& bitmap, int index)
{
    // The entry size hangs on the header size, read from the file itself, so this works on bitmaps
    // from outside writers as well as handmade ones.
    const long infoSize = layout::le32(bitmap, 14);
    const std::size_t at = 14 + infoSize + (infoSize == 12 ? 3 : 4) * static_cast<std::size_t>(index);
    return {bitmap.at(at + 2), bitmap.at(at + 1), bitmap.at(at)};
}

// The screen's registers hold 6 bits a component, so the two low bits are dropped before
// comparing: 200 becomes 50 and 120 becomes 30.
rt::Rgb6 sixBits(Rgb8 c)
{
    return {static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2),
            static_cast<std::uint8_t>(c.b >> 2)};
}

// A bitmap to write and what the program must make of it. The expected picture is held as colours,
// not indices, because an outside writer may order its colour table as it likes.
struct Case {
    std::string what;
    int width = 0, height = 0;
    std::vector<Rgb8> colours;  // what the picture shows, top row first
    // Writes SPRITES/IMAGE.BMP into the folder given; false to skip the case.
    std::function<bool(const std::filesystem::path&)> write;
    std::string header;  // info's lines on the header and the offset
    // For outside writers this is a literal, 14 + header + table; handmade cases read it back from
    // the bytes they built.
    long pixelOffset = 0;
    // Registers from this number up are expected to keep their standard colours.
    int tableEntries = 16;
};

Case byOutsideWriter(outside::Writer writer, long trailing, const std::string& header, long offset)
{
    // An odd width, and 37 * 4 = 148 bits, so each stored row ends in a half-used byte and padding
    // up to 20 bytes.
    const int width = 37, height = 21;
    const auto picture = fixtures::stripes(width, height);
    Case c{outside::name(writer) + (trailing ? " + " + std::to_string(trailing) + " bytes" : ""), width, height,
           outside::colours(picture.pixels, vgaTable()), {}, header, offset};
    // Everything is captured by value because the closure runs after this function has returned.
    c.write = [=, colours = c.colours](const std::filesystem::path& base) {
        if (!outside::have(writer)) return false;
        const auto file = base / "SPRITES" / "IMAGE.BMP";
        outside::writeBmp4(writer, file, width, height, colours);
        auto bytes = layout::readBytes(file);
        // Appended behind the writer's finished file, so the sizes in its headers still describe
        // the file without them.
        bytes.insert(bytes.end(), static_cast<std::size_t>(trailing), 0xEE);
        tools::writeFile(file, bytes);
        return true;
    };
    return c;
}

// Builds the whole file now and keeps only its bytes in the closure, so later changes to h have no
// effect on the case.
Case handmade(const std::string& what, const fixtures::Picture& picture, const Handmade& h,
              const std::string& header, Bytes trailing = {})
{
    Case c{what, picture.width, picture.height, {}, {}, header, 0, static_cast<int>(h.table.size())};
    // Goes through h's own table, so the picture's indices must fit it: at() throws on index 2
    // with a 2-entry table.
    for (const auto index : picture.pixels) c.colours.push_back(h.table.at(index));
    Bytes bytes = bytesOf(h);
    c.pixelOffset = layout::le32(bytes, 10);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    c.write = [bytes](const std::filesystem::path& base) {
        tools::writeFile(base / "SPRITES" / "IMAGE.BMP", bytes);
        return true;
    };
    return c;
}

// The pixels are packed here, bottom row first. A caller that then makes the height negative must
// repack them too, or the picture ends up upside down.
Handmade uncompressed(const fixtures::Picture& picture, long infoSize = 40)
{
    return {infoSize, picture.width, picture.height, vgaTable(), 0, 0, packedRows(picture)};
}

// 9x3 in RLE4, bottom row first: a run of two alternating colours, literal
// runs with and without their padding byte, line ends, a move and the end mark.
// The pixels the move passes over are 0.
fixtures::Picture rlePicture()
{
    // Rows are listed top first, while the stream below starts with the last one. Its move leaves
    // x = 5 on the middle row for x = 7 on the top row, so four pixels of the one and seven of the
    // other are passed over.
    return {9, 3, {0, 0, 0, 0, 0, 0, 0, 0xC, 0xD,  //
                   7, 8, 9, 0xA, 0xB, 0, 0, 0, 0,  //
                   1, 2, 1, 2, 1, 3, 4, 5, 6}};
}
// Bottom row: 05 12 gives 1 2 1 2 1, then 00 03 gives the literals 3 4 5 in two bytes, already an
// even count so unpadded, and 01 60 gives one 6: nine pixels. The stream is 24 bytes with its end
// mark.
const Bytes kRleStream{
    0x05, 0x12, 0x00, 0x03, 0x34, 0x50, 0x01, 0x60, 0x00, 0x00,  // bottom row, then a line end
    0x00, 0x05, 0x78, 0x9A, 0xB0, 0x00,                          // 5 literal pixels: 3 bytes and a pad
    0x00, 0x02, 0x02, 0x01,                                      // 2 right, 1 up
    0x02, 0xCD, 0x00, 0x01};                                     // two pixels, the end

std::vector<Case> cases()
{
    using outside::Writer;
    const auto picture = fixtures::stripes(13, 5);
    Handmade twoColours{40, 10, 4, {{200, 0, 0}, {0, 0, 120}}, 2, 0, {}};
    fixtures::Picture checker{10, 4, {}};
    // Adding the row number i / 10 shifts every other row by one: pixel 9 is 1 and pixel 10, which
    // starts the second row, is (10 + 1) % 2 = 1 as well.
    for (int i = 0; i < 40; ++i) checker.pixels.push_back(static_cast<std::uint8_t>((i + i / 10) % 2));
    twoColours.pixels = packedRows(checker);
    Handmade topDown = uncompressed(picture);
    // The sign and the row order change together; either one alone would describe a flipped
    // picture.
    topDown.height = -picture.height;
    topDown.pixels = packedRows(picture, true);
    Handmade gap = uncompressed(picture, 108);
    // Puts the pixels at 14 + 108 + 64 + 6 = 192, so a reader that assumes they follow the table
    // would start 6 bytes early.
    gap.gap = 6;
    Handmade rle{40, 9, 3, vgaTable(), 0, 2, kRleStream};

    // The literal offsets all assume 16 colours: 14 + 124 + 64 = 202, 14 + 40 + 64 = 118, and 14 +
    // 12 + 48 = 74 with 3-byte entries.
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

// For each case, info supplies the key presses, one run checks the viewer, a second run exports
// with Enter, and convert must then give the same bytes.
TEST(BitmapLayouts, ConvertThroughTheKeysAndTheCommandToThePicturesOwnPixelsAndMask)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        bool written = false;
        // A fatal failure inside a helper only leaves that helper; the macro makes it end the test
        // too.
        ASSERT_NO_FATAL_FAILURE(written = c.write(dir.path()));
        // Moves on to the next case instead of skipping the whole test, so the handmade cases run
        // on any machine.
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
        // The presses come from info's own report, so wrong advice there shows up as wrong pixels
        // in the viewer.
        const std::string keys = fixtures::keysOf(report.out, straight);

        // The viewer once the presses info names are made, before Enter.
        auto shown = harness::run(dir.path(), "4image{Enter}" + keys);
        ASSERT_EQ(shown->status, 3) << shown->errors;
        const rt::Palette registers = shown->machine.screen().palette();
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(registers[shown->pixel(x, y)], sixBits(c.colours[y * c.width + x])) << x << "," << y;
        // Only bites for short tables: with 2 entries, registers 2 to 15 are checked; with 16 the
        // loop is empty.
        for (int i = c.tableEntries; i < 16; ++i)
            EXPECT_EQ(registers[i], rt::standardPalette()[i]) << "register " << i << " is not in the table";

        auto keyed = harness::run(dir.path(), "4image{Enter}" + keys + "{Enter}x");
        ASSERT_EQ(keyed->status, 3) << keyed->errors;
        const Bytes sprite = layout::readBytes(dir.path() / "SPRITES/image.spt");
        const Bytes mask = layout::readBytes(dir.path() / "SPRITES/image.msk");
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(c.width, c.height));
        EXPECT_EQ(layout::word(sprite, 0), c.width);
        EXPECT_EQ(layout::word(sprite, 1), c.height);
        // Entry 0 of the file's own table marks the clear pixels, whatever colour the writer put
        // there. The comparison is by colour, so another entry of the same colour would be
        // expected clear too.
        const Rgb8 transparent = tableColour(bitmap, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Rgb8 want = c.colours[y * c.width + x];
                // The sprite must keep the bitmap's indices, so they are looked up in the bitmap's
                // table, not in the standard colours.
                ASSERT_EQ(tableColour(bitmap, layout::arrayPixel(sprite, x, y)), want) << x << "," << y;
                ASSERT_EQ(layout::arrayPixel(mask, x, y), want == transparent ? 15 : 0) << x << "," << y;
            }

        // A separate folder keeps convert's files apart from those the keys produced. Convert
        // keeps the bitmap's upper-case name, while the keyed export uses the name as typed.
        const auto out = dir.path() / "out";
        std::filesystem::create_directories(out);
        const auto converted = command(dir.path(), {"convert", "--mask", "--out", out.string(), bitmapFile.string()});
        ASSERT_EQ(converted.status, 0) << converted.errors;
        EXPECT_EQ(layout::readBytes(out / "IMAGE.spt"), sprite);
        EXPECT_EQ(layout::readBytes(out / "IMAGE.msk"), mask);
    }
}

TEST(BitmapLayouts, InfoStatesTheHeaderTheOffsetTheColoursTheCompressionAndTheBytesAfterTheRows)
{
    harness::TempDir dir;
    const auto picture = fixtures::stripes(13, 5);
    Handmade twoColours = uncompressed(picture);
    twoColours.table.resize(2);
    twoColours.coloursUsed = 2;
    // Keeps the low bit of both pixels in a byte, so every index fits the 2-entry table: 0x4F,
    // pixels 4 and 15, becomes 0x01, pixels 0 and 1.
    for (auto& byte : twoColours.pixels) byte &= 0x11;
    Bytes padded = bytesOf(twoColours);
    // The rows end at 62 + 40 = 102, so the file is 112 bytes long while its size field still says
    // 102.
    padded.insert(padded.end(), 10, 0);
    tools::writeFile(dir.path() / "A.BMP", padded);
    tools::writeFile(dir.path() / "RLE.BMP", bytesOf({40, 9, -3, vgaTable(), 0, 2, kRleStream}));

    const auto a = command(dir.path(), {"info", (dir.path() / "A.BMP").string()});
    EXPECT_EQ(a.status, 0) << a.errors;
    for (const char* line : {"en-tête            : BITMAPINFOHEADER (40 octets)\n", "taille             : 13x5\n",
                             "compression        : aucune\n", "début des pixels   : octet 62\n",
                             "couleurs           : 2\n", "octets d'image     : 40\n",
                             "octets en trop     : 10 après les lignes (ni affichés ni convertis)\n"})
        EXPECT_NE(a.out.find(line), std::string::npos) << line << a.out;

    const auto rle = command(dir.path(), {"info", (dir.path() / "RLE.BMP").string()});
    EXPECT_EQ(rle.status, 0) << rle.errors;
    for (const char* line : {"taille             : 9x3 (lignes de haut en bas)\n", "compression        : RLE4\n",
                             "couleurs           : 16\n", "octets d'image     : 24\n"})
        EXPECT_NE(rle.out.find(line), std::string::npos) << line << rle.out;
    // The 24 bytes run up to and including the end mark, so nothing may be reported as left over.
    EXPECT_EQ(rle.out.find("octets en trop"), std::string::npos) << rle.out;
}

// What the program cannot take is refused with its reason, in the list as on
// the command line, and nothing is written.
TEST(BitmapLayouts, FilesThatCannotBeTakenAreRefusedWithTheirReasonInBothPaths)
{
    const auto picture = fixtures::stripes(13, 5);
    // Each change starts from a fresh valid bitmap and is made before the bytes are laid out, so a
    // new infoSize moves the table and pixels along with it.
    const auto with = [&](std::function<void(Handmade&)> change) {
        Handmade h = uncompressed(picture);
        change(h);
        return bytesOf(h);
    };
    // Drops bytes from the end only and must not be asked for more than there are. The full file
    // is 118 + 40 = 158 bytes: cutting 1 leaves 39 of pixels, cutting 60 leaves 98 and ends inside
    // the table.
    const auto cut = [](Bytes b, std::size_t bytes) {
        b.resize(b.size() - bytes);
        return b;
    };
    Bytes rleCut = kRleStream;
    // The first ten bytes complete the bottom row; the two left announce 5 literal pixels that
    // never come.
    rleCut.resize(12);  // stops inside the second row
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Refusal refusals[] = {
        {"RLE8", with([](Handmade& h) { h.compression = 1; }), "compression RLE8 non prise en charge"},
        {"BITFIELDS", with([](Handmade& h) { h.compression = 3; }), "compression BITFIELDS non prise en charge"},
        {"rows cut short", cut(bytesOf(uncompressed(picture)), 1), "fichier tronqué : 39 octets d'image pour 13x5, il en faut 40"},
        {"RLE4 cut short", bytesOf({40, 9, 3, vgaTable(), 0, 2, rleCut}), "fichier tronqué : les données RLE4 s'arrêtent à la ligne 2 sur 3"},
        {"colour table cut short", cut(bytesOf(uncompressed(picture)), 60), "fichier tronqué : 98 octets, la table des couleurs finit à l'octet 118"},
        {"64-byte header", with([](Handmade& h) { h.infoSize = 64; }), "en-tête de 64 octets inconnu"},
        {"pixels inside the header", [&] {
             Bytes b = bytesOf(uncompressed(picture));
             // Overwrites the pixel offset alone; 30 falls before the header's end at 14 + 40 =
             // 54.
             put32(b, 10, 30);
             return b;
         }(), "les pixels commenceraient à l'octet 30, dans l'en-tête"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        tools::writeFile(dir.path() / "SPRITES" / "REFUS.BMP", r.bytes);
        // Taken once the bad bitmap is in place, so the comparison at the end covers both keyed
        // runs and convert.
        const auto before = dir.files();

        auto told = harness::run(dir.path(), "4refus{Enter}");
        ASSERT_EQ(told->status, 3) << told->errors;
        EXPECT_EQ(told->row(1), ".\\SPRITES\\refus.bmp :");
        EXPECT_NE(told->row(2).find(r.reason), std::string::npos) << told->row(2);
        // The same refusal with one more key, which must lead back to the list.
        auto listed = harness::run(dir.path(), "4refus{Enter}x");
        EXPECT_EQ(listed->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");

        const auto file = (dir.path() / "SPRITES" / "REFUS.BMP").string();
        const auto converted = command(dir.path(), {"convert", "--mask", file});
        EXPECT_EQ(converted.status, 1);
        // Only the start is compared, so the message may go on after the reason, but the newline
        // count below holds it to one line.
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
    // Works on a copy because the export writes into SPRITES. Without options, copy takes the
    // files directly in the folder and not its subfolders.
    std::filesystem::copy(source / "SPRITES", dir.path() / "SPRITES");
    // Compares register numbers pixel by pixel, then the 16 colours, so a picture that looks right
    // through a reordered palette still fails. Its ASSERTs leave only this lambda; the checks
    // after the call still run.
    const auto sameScreen = [&](const harness::Run& r, const char* png) {
        const auto want = testpng::readPng(expected / png);
        const rt::Screen& screen = r.machine.screen();
        ASSERT_EQ(want.width, rt::kWidth);
        for (int y = 0; y < rt::kHeight; ++y)
            for (int x = 0; x < rt::kWidth; ++x) ASSERT_EQ(screen.at(x, y), want.at(x, y)) << png << " " << x << "," << y;
        for (int i = 0; i < 16; ++i) {
            // The registers' 6-bit values are widened to the 8 bits a PNG palette stores.
            const rt::Rgb6 c = screen.palette()[i];
            EXPECT_EQ((Rgb8{rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b)}), want.palette.at(i)) << png << " " << i;
        }
    };
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}"), "sheared.png");
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}{Right*2}"), "straight.png");
    // This run's last Enter creates the .spt and .msk read just below, so it has to come before
    // them.
    sameScreen(*harness::run(dir.path(), "4vaisseau{Enter}{Right*2}{Enter}"), "exported.png");
    EXPECT_EQ(layout::readBytes(dir.path() / "SPRITES/vaisseau.spt"), layout::readBytes(expected / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "SPRITES/vaisseau.msk"), layout::readBytes(expected / "vaisseau.msk"));

    std::filesystem::create_directories(dir.path() / "out");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", (dir.path() / "out").string(),
                                   (dir.path() / "SPRITES/VAISSEAU.BMP").string()}).status, 0);
    // The command must match the same expected files as the keys; only the case of the output name
    // differs.
    EXPECT_EQ(layout::readBytes(dir.path() / "out/VAISSEAU.spt"), layout::readBytes(expected / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "out/VAISSEAU.msk"), layout::readBytes(expected / "vaisseau.msk"));
}

}  // namespace
