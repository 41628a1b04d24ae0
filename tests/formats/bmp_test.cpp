// The bitmap reader on bytes in memory: the RLE4 streams editors and hand
// writers make, long ones read a block at a time, and what stops a stream.
#include <gtest/gtest.h>

#include <string>

#include "formats/bmp.h"

namespace {

constexpr formats::BmpLimits kScreen{640, 480, 32767};

// A 40-byte header, 16 grey colours and the RLE4 stream given.
std::string rleFile(int width, int height, const std::string& stream)
{
    std::string b(118, '\0');
    const auto put32 = [&](std::size_t at, long v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    put32(10, 118), put32(14, 40), put32(18, width), put32(22, height);
    b[26] = 1, b[28] = 4, b[30] = 2;
    for (int i = 0; i < 16; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<char>(17 * i);
    return b + stream;
}

formats::Bmp read(const std::string& file) { return formats::readBmp(formats::memorySource(file), kScreen); }

// Pixel (x, row) of the decoded rows, row 0 the bottom one.
int pixel(const formats::Bmp& b, int x, int row)
{
    const auto byte = static_cast<unsigned char>(b.rows.at(row * formats::bmpRowBytes(b.width) + x / 2));
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(Rle4, RunsPastTheWidthAreDroppedAndRowsPastTheLastAreIgnored)
{
    // 3 pixels wide: a run of 5 keeps 3; the third line's data has no row.
    const auto b = read(rleFile(3, 2, std::string("\x05\x12\x00\x00\x03\x34\x00\x00\x02\x56\x00\x01", 12)));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    // The run 05 12 alternates 1 and 2, so three pixels give 12 10, the last half byte staying 0.
    // Three pixels at 4 bits need two bytes, padded to four. The length 8 is needed because the
    // literal holds zeros.
    EXPECT_EQ(b.rows, std::string("\x12\x10\x00\x00\x34\x30\x00\x00", 8));
}

// The end mark 00 01 is missing, but both rows are closed by a line end, so nothing is lacking.
// The refused streams in the next test stop earlier.
TEST(Rle4, AStreamMayEndAfterItsLastLineEndWithoutTheEndMark)
{
    const auto b = read(rleFile(2, 2, std::string("\x02\x12\x00\x00\x02\x34\x00\x00", 8)));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    // Row 1 is the second one in the stream, 3 then 4.
    EXPECT_EQ(pixel(b, 1, 1), 4);
}

TEST(Rle4, AStreamThatStopsShortIsATruncatedFile)
{
    // In turn: one line of two; a count without its colours; a move with one of its two distances;
    // a literal of 5 pixels, which takes three bytes and one of padding but has two.
    for (const std::string& stream : {std::string("\x02\x12\x00\x00", 4), std::string("\x02", 1),
                                      std::string("\x02\x12\x00\x02\x01", 5), std::string("\x00\x05\x12\x34", 4)}) {
        const auto b = read(rleFile(2, 2, stream));
        ASSERT_TRUE(b.refusal);
        // Only the start of the message is compared, so the rest of its wording may change without
        // breaking the test.
        EXPECT_TRUE(b.refusal->starts_with("fichier tronqué : les données RLE4 s'arrêtent")) << *b.refusal;
    }
}

TEST(Rle4, ALongStreamIsReadAcrossBlocks)
{
    // One pixel a code: 4 bytes a pixel pair, far more than one block.
    const int width = 200, height = 60;
    std::string stream;
    for (int row = 0; row < height; ++row) {
        // A multiple of 0x11 has the same value in both halves, so a run of one gives that colour
        // from either half. Adding the row shifts the pattern, so a row put in the wrong place
        // shows up.
        for (int x = 0; x < width; ++x) stream += std::string("\x01", 1) + static_cast<char>(((x + row) % 16) * 0x11);
        stream += std::string("\x00\x00", 2);
    }
    stream += std::string("\x00\x01", 2);
    // Guards the test itself: 60 rows of 402 bytes and the end mark make 24,122 bytes. If the
    // picture were made much smaller, this would fail rather than let the test pass on a short
    // stream.
    ASSERT_GT(stream.size(), 3 * 4096u);
    const auto b = read(rleFile(width, height, stream));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) ASSERT_EQ(pixel(b, x, row), (x + row) % 16) << x << "," << row;
}

TEST(BmpHeader, UnknownHeadersAndNonBitmapsAreNamedAsSuch)
{
    // Long enough for a bitmap's headers, so the refusal is about the first bytes and not the
    // length. The two bytes "BM" below are the opposite case: the right start and nothing more.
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
    std::string file = rleFile(2, 1, std::string("\x02\x12\x00\x01", 4));
    // Bytes 46 and 47 hold 0x0100 with the low byte first. The pixels start at 118, which leaves
    // 64 bytes after the header, room for 16 entries.
    file[46] = 0, file[47] = 1;  // 256 colours said, 16 there before the pixels
    const auto b = read(file);
    ASSERT_FALSE(b.refusal) << *b.refusal;
    EXPECT_EQ(b.colours.size(), 16u);
    EXPECT_EQ(b.colours[15], (formats::BmpColour{255, 255, 255}));
}

}  // namespace
