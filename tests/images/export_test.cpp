// The sprite and mask export through the keys a user presses, on the program's own bitmaps and on
// bitmaps written by an outside tool, netpbm's ppmtobmp: the sprite and mask files hold the bitmap's
// own pixels and their mask, and the sprite viewer draws the same picture back.
#include "images/export.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bmp_writer.h"
#include "export_fixture.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "machine/screen.h"

namespace {

using harness::run;
using imagestest::Export;

// Checks one written file against the expected colour of each pixel, given as a function of x and
// y. A failed ASSERT here leaves only this helper, so the calling test goes on to its next checks.
void expectPicture(const std::vector<std::uint8_t>& array, int width, int height,
                   const std::function<int(int, int)>& expected)
{
    // The length comes first because the reads below rely on it: a short or empty file stops here
    // instead of being indexed past its end. The width and height are then the first two words.
    ASSERT_EQ(static_cast<long>(array.size()), layout::arrayBytes(width, height));
    EXPECT_EQ(layout::word(array, 0), width);
    EXPECT_EQ(layout::word(array, 1), height);
    EXPECT_TRUE(layout::paddingBitsClear(array));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(layout::arrayPixel(array, x, y), expected(x, y)) << x << "," << y;
}

// Runs choice 4 from the keys to the files, the text and the screen for four sizes, reusing one
// folder, so that each round also replaces the files of the round before.
TEST_F(Export, ChoiceFourWritesTheCompleteSpriteAndMask)
{
    struct Case {
        int width, height;
        const char* bytes;
        const char* lastIndex;
    };
    // The bytes are 4 for the header plus 4 plane rows of whole bytes for each pixel row, and the
    // last index is that length in words less one. For 23x7 a plane row takes 3 bytes: 4 + 4 * 7 *
    // 3 = 88 bytes, 44 words, last index 43.
    for (const Case c : {Case{32, 32, "516", "257"}, Case{100, 50, "2604", "1301"}, Case{1, 1, "8", "3"},
                         Case{23, 7, "88", "43"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto pixels = bitmap(c.width, c.height);
        auto r = keys("4image{Enter}" + layout::straighteningKeys(c.width) + "{Enter}");
        // Status 3 is a run that still waits for a key when the typed ones are used up, so the
        // program has neither ended nor failed.
        ASSERT_EQ(r->status, 3) << r->errors;
        expectPicture(file("image.spt"), c.width, c.height, [&](int x, int y) { return pixels[y * c.width + x]; });
        // The mask is white, 15, where the picture has colour 0, and 0 everywhere else. The zeros
        // that bitmap() scatters along the diagonals give both kinds of pixel in every size but
        // 1x1, which is colour 0 alone.
        expectPicture(file("image.msk"), c.width, c.height,
                      [&](int x, int y) { return pixels[y * c.width + x] == 0 ? 15 : 0; });

        // Text rows are 16 pixels high and counted from 1, so this row lies clear below the
        // picture. At height 50 it is 50 / 16 + 2 = 5, which starts at y 64, while row 4 starts at
        // y 48 and still touches the picture.
        const int rang = c.height / 16 + 2;
        EXPECT_EQ(r->row(rang), "Fichier .\\SPRITES\\image.msk Sauvegardé");
        EXPECT_EQ(r->row(rang + 1), std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(r->row(rang + 2), std::string(c.bytes) + " octets (soit tableau SPRITE minimum = " + c.lastIndex + ")");
        // Dropping 22 characters starts the comparison at column 23, which is x 176 on the screen.
        // What stands to the left of the message is not checked.
        EXPECT_EQ(r->row(21).substr(22), " Transformation BMP-SPT en cours");
        EXPECT_EQ(r->row(23).substr(19), "     ***  Opération terminée  ***");
        EXPECT_EQ(r->host.clock(), 2) << "the menu's second and the viewer's";
        // The mask stands in the picture's place.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(r->pixel(x, y), pixels[y * c.width + x] == 0 ? 15 : 0);
    }
}

// Choice 3 differs from choice 4 in two visible ways: no .msk file appears, and the picture keeps
// its own colours on the screen instead of giving way to its mask.
TEST_F(Export, ChoiceThreeWritesOnlyTheSpriteAndLeavesThePicture)
{
    const auto pixels = bitmap(32, 32);
    auto r = keys("3image{Enter}{Left}{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SPRITES" / "image.spt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPRITES" / "image.msk"));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(r->pixel(x, y), pixels[y * 32 + x]);
            // The copy starts at width + 1, here 33, which leaves one column free between the
            // picture and its copy.
            ASSERT_EQ(r->pixel(33 + x, y), pixels[y * 32 + x]) << "the copy at (33,0)";
        }
    EXPECT_EQ(r->row(23).substr(19), "     ***  Opération terminée  ***");
    // One more key after the finished export leads back to the file list, whose title is on row 1.
    // The same keys without it stay on the result.
    auto next = keys("3image{Enter}{Left}{Enter}x");
    EXPECT_EQ(next->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
}

TEST_F(Export, TheCopyGoesBesideBelowOrOnThePicture)
{
    struct Case {
        int width, height;
        Position at;
    };
    // These sizes sit on the edges of the choice. Width 318 goes beside at heights 240 and 300,
    // but at 319 the height decides: 239 goes beside, 240 and 300 go on the picture. At width 320
    // the copy goes below at height 238 and on the picture at 239. When there is room both ways,
    // as for 100x50, beside wins.
    const Case cases[] = {{100, 50, {101, 0}}, {318, 300, {319, 0}}, {319, 239, {320, 0}}, {319, 300, {0, 0}},
                          {320, 238, {0, 239}}, {320, 239, {0, 0}},  {400, 100, {0, 101}}, {319, 240, {0, 0}},
                          {318, 240, {319, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(PositionCopie(c.width, c.height), c.at) << c.width << "x" << c.height;
}

TEST_F(Export, TheFilesHoldThePictureEvenWhereTextIsPrintedOverIt)
{
    // 184x330: " Transformation BMP-SPT en cours " (row 21, from x 176) falls on the
    // picture before the capture, and the data lines of an 8x470 picture too.
    for (const auto& size : {std::pair{184, 330}, std::pair{8, 470}}) {
        // Plain locals: clang 14 lets no lambda capture a structured binding.
        const int width = size.first, height = size.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Row 21 covers y 320 to 335, so its text would cover x 176 to 183 and y 320 to 329 of the
        // 184x330 picture. Files captured from the screen after that printing would hold letters
        // instead of these pixels.
        const auto pixels = bitmap(width, height);
        auto r = keys("4image{Enter}" + layout::straighteningKeys(width) + "{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        expectPicture(file("image.spt"), width, height, [&](int x, int y) { return pixels[y * width + x]; });
        expectPicture(file("image.msk"), width, height, [&](int x, int y) { return pixels[y * width + x] == 0 ? 15 : 0; });
    }
}

// The older file has 5000 bytes and the new sprite 516. Writing over the start without cutting the
// rest would leave the length at 5000.
TEST_F(Export, AnOlderLongerFileIsReplacedWhole)
{
    bitmap(32, 32);
    tools::writeFile(dir.path() / "SPRITES" / "IMAGE.SPT", std::vector<std::uint8_t>(5000, 0xEE));
    auto r = keys("3image{Enter}{Left}{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(file("IMAGE.SPT").size(), 516u) << "the existing name is matched without regard to case";
    // On a file system that tells capitals from small letters, a second file named image.spt would
    // show that the existing IMAGE.SPT had been missed.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPRITES" / "image.spt"));
}

// Files may not grow past `bytes` while it lives: a write beyond fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process when a write crosses the limit. Ignored, it lets
        // the write return an error that the program can report.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // Both limits as they were at construction, for the destructor to put back.
    rlimit old_{};
};

// The older file's 100 bytes fit under the limit of 300, but the 516 bytes of the new sprite do
// not. The write therefore fails for its length, after the bitmap and the older file are already
// in place.
TEST_F(Export, AFailedWriteLeavesTheOlderFileWholeAndNoPartialFile)
{
    bitmap(32, 32);
    const std::vector<std::uint8_t> older(100, 0x42);
    tools::writeFile(dir.path() / "SPRITES" / "image.spt", older);
    // The listing already holds image.spt, so comparing it after the run catches any added or
    // removed name. The contents are compared separately.
    const auto before = dir.files();
    std::unique_ptr<harness::Run> r;
    {
        // The limit holds for the whole process, the test's own output included, so the block
        // covers just the run and ends before the checks.
        FileSizeLimit limit(300);
        r = keys("4image{Enter}{Left}{Enter}");
    }
    // A failed write does not end the program: the message is on the screen and the run waits for
    // a key.
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(r->row(1), ".\\SPRITES\\image.spt :");
    EXPECT_NE(r->row(2).find("écriture impossible"), std::string::npos) << r->row(2);
    EXPECT_EQ(file("image.spt"), older);
    EXPECT_EQ(dir.files(), before) << "no temporary file is left, and no mask is written";

    std::unique_ptr<harness::Run> listed;
    {
        FileSizeLimit limit(300);
        // The same failure with one more key shows that the program goes on from the message to
        // the file list.
        listed = keys("4image{Enter}{Left}{Enter}x");
    }
    EXPECT_EQ(listed->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
}

TEST_F(Export, AMaskThatCannotBeWrittenIsReported)
{
    bitmap(8, 8);
    // A directory that bears the mask's name makes the mask's write fail while the sprite's can
    // still succeed.
    std::filesystem::create_directories(dir.path() / "SPRITES" / "image.msk");
    auto r = keys("4image{Enter}{Left}{Enter}");
    EXPECT_EQ(r->row(1), ".\\SPRITES\\image.msk :");
    EXPECT_NE(r->row(2).find("répertoire"), std::string::npos) << r->row(2);
    // The sprite is written before the mask fails and stays on the disk whole: 4 + 4 * 8 * 1 = 36
    // bytes.
    EXPECT_EQ(file("image.spt").size(), layout::arrayBytes(8, 8));
}

using Bytes = std::vector<std::uint8_t>;

// Colour indices, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    // There is no range check: x must be below width and y below height, and pixels must hold
    // width * height entries.
    int at(int x, int y) const { return pixels[y * width + x]; }
};

using layout::le16;
using layout::le32;

// A 4-bit bitmap as its file holds it, read from the BMP format itself: the
// pixel data at the file header's offset, rows bottom-up padded to 4 bytes,
// the left pixel in the high nibble.
struct Bmp4 {
    Picture picture;
    std::vector<rt::Rgb6> table;  // the colour table's 8-bit components, in 6-bit levels
    long pixelOffset = 0;
};

// The result goes into a parameter because ASSERT needs a function that returns void. The caller
// has to check for a fatal failure before using `out`, and must pass a fresh one, since the
// colours are appended to its table.
void decodeBmp4(const Bytes& b, Bmp4& out)
{
    // The file header takes 14 bytes and the usual information header 40. Every field read below
    // at a fixed offset lies within these 54 bytes.
    ASSERT_GE(b.size(), 54u);
    ASSERT_EQ(b[0], 'B');
    ASSERT_EQ(b[1], 'M');
    out.pixelOffset = le32(b, 10);
    const long headerSize = le32(b, 14);
    Picture& p = out.picture;
    p.width = le32(b, 18);
    p.height = le32(b, 22);
    ASSERT_EQ(le16(b, 28), 4u) << "bits per pixel";
    ASSERT_EQ(le32(b, 30), 0) << "no compression";
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0) << "bottom-up rows";
    const long used = le32(b, 46);
    // In a 4-bit bitmap a count of 0 stands for the full 16 colours.
    const long entries = used == 0 ? 16 : used;
    for (long i = 0; i < entries; ++i) {
        // The table follows both headers, with four bytes an entry: blue, green, red and one
        // unused. Shifting by 2 turns 8 bits into 6, so 200 becomes 50. at() throws on a file cut
        // inside the table instead of reading past it.
        const std::size_t at = 14 + headerSize + 4 * i;
        out.table.push_back({static_cast<std::uint8_t>(b.at(at + 2) >> 2), static_cast<std::uint8_t>(b.at(at + 1) >> 2),
                             static_cast<std::uint8_t>(b.at(at) >> 2)});
    }
    // Rows are rounded up to whole groups of 32 bits. A width of 9 needs 36 bits, and (36 + 31) /
    // 32 * 4 gives 8 bytes.
    const long stride = (p.width * 4L + 31) / 32 * 4;
    ASSERT_GE(static_cast<long>(b.size()), out.pixelOffset + stride * p.height);
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Row 0 of the picture is the last row in the file, hence height - 1 - y. Two pixels
            // share a byte: x 4 is the high half of byte 2 and x 5 its low half.
            const std::uint8_t byte = b[out.pixelOffset + (p.height - 1 - y) * stride + x / 2];
            p.pixels[y * p.width + x] = x % 2 == 0 ? byte >> 4 : byte & 15;
        }
}

// An image array of QuickBASIC's GET in SCREEN 12, as far as it holds one whole.
void decodeImageArray(const Bytes& b, Picture& out)
{
    // The header must be there before the width and height can be read, and those must be positive
    // before they can give a length. A longer array is accepted here, so the caller checks the
    // exact length itself.
    ASSERT_GE(b.size(), 4u);
    out.width = layout::word(b, 0);
    out.height = layout::word(b, 1);
    ASSERT_GT(out.width, 0);
    ASSERT_GT(out.height, 0);
    ASSERT_GE(static_cast<long>(b.size()), layout::arrayBytes(out.width, out.height));
    out.pixels = layout::arrayPixels(b);
    EXPECT_TRUE(layout::paddingBitsClear(b)) << "the low bits past the width of each plane row are 0";
}

// "" when both hold the same indices, else where and how they differ.
std::string differences(const Picture& got, const Picture& want)
{
    // Sizes are compared first, since at() on the smaller picture would otherwise read outside its
    // pixels.
    if (got.width != want.width || got.height != want.height)
        return std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    std::string first;
    // The counter moves only on a pixel that differs, so it counts them all while the text keeps
    // the first one, in reading order.
    int count = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y) && count++ == 0)
                first = "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                        std::to_string(got.at(x, y)) + " instead of " + std::to_string(want.at(x, y));
    return count == 0 ? "" : std::to_string(count) + " pixel(s) differ, first " + first;
}

// As text, a palette that differs shows all its colours in the failure message.
std::string levels(const std::vector<rt::Rgb6>& colours)
{
    std::string text;
    for (const rt::Rgb6& c : colours)
        text += "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    return text;
}

// The mask depends on index 0, not on the colour black. It must be taken from the indices in the
// bitmap file, which an outside writer may number differently from the picture drawn.
Picture maskOf(const Picture& p)
{
    Picture mask = p;
    for (int& c : mask.pixels) c = c == 0 ? 15 : 0;
    return mask;
}

// A deterministic scatter of the 16 standard colours, black at the top left
// corner and white at the bottom right so that neither covers everything.
Picture scatter(int width, int height)
{
    // The seed comes from the size, so 23x7 always starts from 23007 and a failing size gives the
    // same picture again.
    std::minstd_rand draw(static_cast<unsigned>(width * 1000 + height));
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i) p.pixels.push_back(static_cast<int>(draw() >> 7) % 16);
    p.pixels.front() = 0;
    // A 1x1 picture has a single pixel, which stays black.
    if (p.pixels.size() > 1) p.pixels.back() = 15;
    return p;
}

// Takes one size the whole way: draw, let the outside tool write the bitmap, decode it
// independently, export through the keys, compare both files, then show the sprite in a second
// run. Each size has its own folder, so no file of another size can stand in for a missing one.
void convertsToItsOwnPixelsAndMask(int width, int height)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    const std::string name = "n" + std::to_string(width) + "x" + std::to_string(height);
    const auto sprites = dir.path() / "SPRITES";
    // The file has a name in capitals while the keys type it in small letters, so the export also
    // has to find it without regard to case.
    const auto bitmapFile = sprites / ("N" + std::to_string(width) + "X" + std::to_string(height) + ".BMP");

    const Picture drawn = scatter(width, height);
    ASSERT_NO_FATAL_FAILURE(outside::writeBmp4(bitmapFile, width, height, drawn.pixels, tools::vgaPalette()));

    Bmp4 bmp;
    ASSERT_NO_FATAL_FAILURE(decodeBmp4(layout::readBytes(bitmapFile), bmp));
    ASSERT_EQ(bmp.picture.width, width);
    ASSERT_EQ(bmp.picture.height, height);
    // The program takes the pixel data right after a 16-entry colour table.
    ASSERT_EQ(bmp.pixelOffset, 118) << "ppmtobmp no longer writes what the program reads";
    ASSERT_EQ(bmp.table.size(), 16u) << "ppmtobmp no longer writes what the program reads";
    // The decoder reads back the picture drawn, through ppmtobmp's own colour order.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bmp.table[bmp.picture.at(x, y)], rt::standardPalette()[drawn.at(x, y)])
                << "pixel (" << x << "," << y << ") of the bitmap";

    auto conversion = harness::run(dir.path(), "4" + name + "{Enter}" + layout::straighteningKeys(width) + "{Enter}x");
    EXPECT_EQ(conversion->status, kKeysExhausted) << conversion->errors;
    // No key left shows that the final x was read too, so the list on row 1 is the answer to it.
    EXPECT_EQ(conversion->host.keysLeft(), 0u);
    EXPECT_EQ(conversion->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................")
        << "back to the file list";
    const rt::Palette& registers = conversion->machine.screen().palette();
    EXPECT_EQ(levels({registers.begin(), registers.end()}), levels(bmp.table)) << "the bitmap's colours, 6 bits each";

    const long length = layout::arrayBytes(width, height);
    const Bytes spt = layout::readBytes(sprites / (name + ".spt"));
    const Bytes msk = layout::readBytes(sprites / (name + ".msk"));
    EXPECT_EQ(static_cast<long>(spt.size()), length);
    EXPECT_EQ(static_cast<long>(msk.size()), length);
    Picture sprite, mask;
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(spt, sprite));
    // The reference is the decoded file and not `drawn`: the sprite has to keep the indices that
    // the bitmap holds.
    EXPECT_EQ(differences(sprite, bmp.picture), "") << name << ".spt";
    ASSERT_NO_FATAL_FAILURE(decodeImageArray(msk, mask));
    EXPECT_EQ(differences(mask, maskOf(bmp.picture)), "") << name << ".msk";

    // The names stand in byte order, capitals before small letters. The comparison is of the whole
    // list, so a leftover temporary file fails it.
    const std::vector<std::string> expectedFiles = {
        "SPRITES", "SPRITES/" + bitmapFile.filename().string(), "SPRITES/PAL.BMP", "SPRITES/" + name + ".msk",
        "SPRITES/" + name + ".spt"};
    EXPECT_EQ(dir.files(), expectedFiles);

    // A new run starts without anything the export left in memory or on the screen, so the picture
    // can come only from the files.
    auto shown = harness::run(dir.path(), "1" + name + "{Enter}");
    EXPECT_EQ(shown->status, kKeysExhausted) << shown->errors;
    Picture screen{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen.pixels.push_back(shown->pixel(x, y));
    EXPECT_EQ(differences(screen, bmp.picture), "") << "the sprite viewer's picture";
}

TEST(NetpbmBitmaps, ConvertThroughTheKeysToTheirOwnPixelsAndMaskAndShowBack)
{
    if (!outside::have(outside::Writer::Ppmtobmp)) GTEST_SKIP() << "ppmtobmp (Debian package netpbm) is not installed";
    std::vector<std::pair<int, int>> sizes;
    // Widths 1 to 40 cover each remainder of 8, on which the plane rows depend, and each padding
    // of the bitmap's rows. With five heights and three larger pictures that makes 203 sizes.
    for (int height : {1, 2, 7, 16, 33})
        for (int width = 1; width <= 40; ++width) sizes.emplace_back(width, height);
    sizes.insert(sizes.end(), {{100, 50}, {201, 120}, {255, 255}});
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // A fatal failure leaves only the helper, so the remaining sizes are still tried, each
        // under its own trace.
        convertsToItsOwnPixelsAndMask(width, height);
    }
}

}  // namespace
