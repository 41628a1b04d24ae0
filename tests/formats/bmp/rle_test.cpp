// The RLE4 and RLE8 streams of bitmaps, as editors and hand writers make them: runs, literals, moves,
// line ends, long streams read a block at a time, and streams that stop short.
#include "formats/bmp/rle.h"

#include <gtest/gtest.h>

#include <string>

#include "bitmap_bytes.h"
#include "formats/bmp/reader.h"

namespace {

using bmpbytes::bytes;
using bmpbytes::colourAt;
using bmpbytes::read;
using bmpbytes::rle8File;
using bmpbytes::rleFile;
using formats::Rgba;

// Pixel (x, row) of the decoded 4-bit rows, row 0 the bottom one.
int pixel(const formats::Bmp& b, int x, int row)
{
    const auto byte = static_cast<unsigned char>(b.rows.at(row * formats::bmpRowBytes(b.width, 4) + x / 2));
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(Rle4, RunsPastTheWidthAreDroppedAndRowsPastTheLastAreIgnored)
{
    // 3 pixels wide: a run of 5 keeps 3; the third line's data has no row.
    const auto b = read(rleFile(3, 2, std::string("\x05\x12\x00\x00\x03\x34\x00\x00\x02\x56\x00\x01", 12)));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    EXPECT_EQ(b.rows, std::string("\x12\x10\x00\x00\x34\x30\x00\x00", 8));
}

TEST(Rle4, AStreamMayEndAfterItsLastLineEndWithoutTheEndMark)
{
    const auto b = read(rleFile(2, 2, std::string("\x02\x12\x00\x00\x02\x34\x00\x00", 8)));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    EXPECT_EQ(pixel(b, 1, 1), 4);
}

TEST(Rle4, AStreamThatStopsShortIsATruncatedFile)
{
    for (const std::string& stream : {std::string("\x02\x12\x00\x00", 4), std::string("\x02", 1),
                                      std::string("\x02\x12\x00\x02\x01", 5), std::string("\x00\x05\x12\x34", 4)}) {
        const auto b = read(rleFile(2, 2, stream));
        ASSERT_TRUE(b.refusal);
        EXPECT_TRUE(b.refusal->starts_with("fichier tronqué : les données RLE4 s'arrêtent")) << *b.refusal;
    }
}

TEST(Rle4, ALongStreamIsReadAcrossBlocks)
{
    // One pixel a code: 4 bytes a pixel pair, far more than one block.
    const int width = 200, height = 60;
    std::string stream;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) stream += std::string("\x01", 1) + static_cast<char>(((x + row) % 16) * 0x11);
        stream += std::string("\x00\x00", 2);
    }
    stream += std::string("\x00\x01", 2);
    ASSERT_GT(stream.size(), 3 * 4096u);
    const auto b = read(rleFile(width, height, stream));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) ASSERT_EQ(pixel(b, x, row), (x + row) % 16) << x << "," << row;
}

TEST(Rle8, RunsLiteralsMovesAndLineEndsFillTheRowsTheyName)
{
    // 5x4, rows given bottom first: a run past the width, a literal of 3 (one
    // padding byte), a move right and up, a literal of 4 (none), a run, the
    // end mark before the bytes that follow it.
    const auto b = read(rle8File(5, 4, bytes({7, 0x11, 0, 0,               // row 0: 11 x 5, two dropped
                                              0, 3, 0x21, 0x22, 0x23, 0xEE,  // row 1: 21 22 23
                                              0, 2, 1, 1,                    // from (3, 1) to (4, 2)
                                              1, 0x31, 0, 0,                 // row 2: 31 at x 4
                                              0, 4, 0x41, 0x42, 0x43, 0x44,  // row 3: 41 42 43 44 45
                                              1, 0x45,
                                              0, 1, 0x55, 0x55})));
    ASSERT_FALSE(b.refusal) << *b.refusal;
    EXPECT_EQ(b.rows, bytes({0x11, 0x11, 0x11, 0x11, 0x11, 0, 0, 0, 0x21, 0x22, 0x23, 0, 0, 0, 0, 0,  //
                             0, 0, 0, 0, 0x31, 0, 0, 0, 0x41, 0x42, 0x43, 0x44, 0x45, 0, 0, 0}));
    // The picture from the top: row 3 first, through the grey table.
    const auto p = formats::bmpPicture(b);
    EXPECT_TRUE(p.indexed);
    EXPECT_EQ(p.kind, "BMP de 8 bits");
    EXPECT_EQ(p.table.size(), 256u);
    EXPECT_EQ(p.indices.at(0), 0x41);
    EXPECT_EQ(p.indices.at(5 * 3 + 4), 0x11);
    EXPECT_EQ(colourAt(p, 4, 1), (Rgba{0x31, 0x31, 0x31, 255}));
}

TEST(Rle8, AStreamThatStopsShortIsATruncatedFile)
{
    const std::string cuts[] = {bytes({2, 9, 0, 0}), bytes({2}), bytes({0, 2, 1}), bytes({0, 3, 1, 2, 3}),
                                bytes({0, 3, 1, 2, 3, 0xEE})};
    for (const auto& stream : cuts) {
        const auto b = read(rle8File(2, 2, stream));
        ASSERT_TRUE(b.refusal);
        EXPECT_TRUE(b.refusal->starts_with("fichier tronqué : les données RLE8 s'arrêtent")) << *b.refusal;
    }
}

}  // namespace
