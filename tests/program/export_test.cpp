// The sprite and mask export, and the sprite viewer on what it wrote.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "harness.h"
#include "images/export.h"
#include "layout.h"

namespace {

using harness::run;

class Export : public harness::ProgramTest {
protected:
    // SPRITES/IMAGE.BMP, with colour 0 where (x + y) % 5 == 0.
    std::vector<std::uint8_t> bitmap(int width, int height)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        // The second formula gives 1 to 15, so colour 0 appears only on the diagonals where (x +
        // y) % 5 is 0. The mask's 15s are therefore known in advance. Pixel (1,0), for example, is
        // 7 % 15 + 1 = 8.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : (x * 7 + y) % 15 + 1);
        tools::writeFile(dir.path() / "SPRITES" / "IMAGE.BMP", tools::bmp4(width, height, pixels, tools::vgaPalette()));
        return pixels;
    }
    std::vector<std::uint8_t> file(const char* name) const { return layout::readBytes(dir.path() / "SPRITES" / name); }
};

void expectPicture(const std::vector<std::uint8_t>& array, int width, int height,
                   const std::function<int(int, int)>& expected)
{
    // The length is checked first, and a failure returns from this helper before words and pixels
    // are read from the array. The calling test goes on.
    ASSERT_EQ(static_cast<long>(array.size()), layout::arrayBytes(width, height));
    EXPECT_EQ(layout::word(array, 0), width);
    EXPECT_EQ(layout::word(array, 1), height);
    EXPECT_TRUE(layout::paddingBitsClear(array));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(layout::arrayPixel(array, x, y), expected(x, y)) << x << "," << y;
}

TEST_F(Export, ChoiceFourWritesTheCompleteSpriteAndMask)
{
    struct Case {
        int width, height;
        const char* bytes;
        const char* lastIndex;
    };
    // The size is 4 bytes of width and height, then four plane rows per line, each rounded up to
    // whole bytes. For 100x50 that is 4 + 50 * 4 * 13 = 2604 bytes, or 1302 words, whose last
    // index counted from 0 is 1301.
    for (const Case c : {Case{32, 32, "516", "257"}, Case{100, 50, "2604", "1301"}, Case{1, 1, "8", "3"},
                         Case{23, 7, "88", "43"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto pixels = bitmap(c.width, c.height);
        auto r = keys("4image{Enter}" + layout::straighteningKeys(c.width) + "{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        expectPicture(file("image.spt"), c.width, c.height, [&](int x, int y) { return pixels[y * c.width + x]; });
        expectPicture(file("image.msk"), c.width, c.height,
                      [&](int x, int y) { return pixels[y * c.width + x] == 0 ? 15 : 0; });

        // The three lines of data stand below the picture. A height of 32 fills text rows 1 and 2
        // and gives rang 4; a height of 50 reaches into row 4 and gives 5.
        const int rang = c.height / 16 + 2;
        // Choice 4 saves the mask after the sprite, so the line left on the screen names the mask.
        EXPECT_EQ(r->row(rang), "Fichier .\\SPRITES\\image.msk Sauvegardé");
        EXPECT_EQ(r->row(rang + 1), std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(r->row(rang + 2), std::string(c.bytes) + " octets (soit tableau SPRITE minimum = " + c.lastIndex + ")");
        EXPECT_EQ(r->row(21).substr(22), " Transformation BMP-SPT en cours");
        EXPECT_EQ(r->row(23).substr(19), "     ***  Opération terminée  ***");
        EXPECT_EQ(r->host.clock(), 2) << "the menu's second and the viewer's";
        // The mask stands in the picture's place.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(r->pixel(x, y), pixels[y * c.width + x] == 0 ? 15 : 0);
    }
}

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
            // The copy starts one column past the picture's width, hence 33 for a width of 32.
            ASSERT_EQ(r->pixel(33 + x, y), pixels[y * 32 + x]) << "the copy at (33,0)";
        }
    EXPECT_EQ(r->row(23).substr(19), "     ***  Opération terminée  ***");
    // Without a further key the run ends on the finished screen, which is what the checks above
    // read. One more key leads back to the file list.
    auto next = keys("3image{Enter}{Left}{Enter}x");
    EXPECT_EQ(next->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
}

TEST_F(Export, TheCopyGoesBesideBelowOrOnThePicture)
{
    struct Case {
        int width, height;
        Position at;
    };
    // Beside means x = width + 1, below means y = height + 1, and (0,0) puts the copy on the
    // picture itself. The cases sit at the limits: 319 wide goes beside at height 239 but on the
    // picture at 240, and 320 wide goes below at height 238 but on the picture at 239.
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
        const auto pixels = bitmap(width, height);
        auto r = keys("4image{Enter}" + layout::straighteningKeys(width) + "{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        expectPicture(file("image.spt"), width, height, [&](int x, int y) { return pixels[y * width + x]; });
        expectPicture(file("image.msk"), width, height, [&](int x, int y) { return pixels[y * width + x] == 0 ? 15 : 0; });
    }
}

TEST_F(Export, AnOlderLongerFileIsReplacedWhole)
{
    bitmap(32, 32);
    // The old file is longer than the 516 bytes to come, so a write that only replaced its
    // beginning would leave the length at 5000.
    tools::writeFile(dir.path() / "SPRITES" / "IMAGE.SPT", std::vector<std::uint8_t>(5000, 0xEE));
    auto r = keys("3image{Enter}{Left}{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(file("IMAGE.SPT").size(), 516u) << "the existing name is matched without regard to case";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPRITES" / "image.spt"));
}

// Files may not grow past `bytes` while it lives: a write beyond fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write that
        // passes the limit returns an error, which the program can report.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, which the destructor relies on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(Export, AFailedWriteLeavesTheOlderFileWholeAndNoPartialFile)
{
    // The bitmap has to be written before the limit applies, since its pixels alone take 32 rows
    // of 16 bytes, 512 in all.
    bitmap(32, 32);
    const std::vector<std::uint8_t> older(100, 0x42);
    tools::writeFile(dir.path() / "SPRITES" / "image.spt", older);
    // The listing is taken once the older sprite exists, so any file added or removed by the
    // failed export makes the later comparison fail.
    const auto before = dir.files();
    std::unique_ptr<harness::Run> r;
    {
        // The sprite needs 516 bytes, so its write fails partway. The limit holds for the whole
        // process, and the block ends it before the results are checked.
        FileSizeLimit limit(300);
        r = keys("4image{Enter}{Left}{Enter}");
    }
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(r->row(1), ".\\SPRITES\\image.spt :");
    EXPECT_NE(r->row(2).find("écriture impossible"), std::string::npos) << r->row(2);
    EXPECT_EQ(file("image.spt"), older);
    EXPECT_EQ(dir.files(), before) << "no temporary file is left, and no mask is written";

    std::unique_ptr<harness::Run> listed;
    {
        FileSizeLimit limit(300);
        listed = keys("4image{Enter}{Left}{Enter}x");
    }
    EXPECT_EQ(listed->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
}

TEST_F(Export, AMaskThatCannotBeWrittenIsReported)
{
    bitmap(8, 8);
    // A directory under the mask's name blocks only the mask. The sprite is written before it and
    // stays complete, at 4 + 8 * 4 = 36 bytes.
    std::filesystem::create_directories(dir.path() / "SPRITES" / "image.msk");
    auto r = keys("4image{Enter}{Left}{Enter}");
    EXPECT_EQ(r->row(1), ".\\SPRITES\\image.msk :");
    EXPECT_NE(r->row(2).find("répertoire"), std::string::npos) << r->row(2);
    EXPECT_EQ(file("image.spt").size(), layout::arrayBytes(8, 8));
}

TEST_F(Export, TheSpriteViewerShowsWhatTheExportWrote)
{
    const auto pixels = bitmap(32, 32);
    // The export and the viewer are separate runs that share only the folder, so the viewer can
    // draw its picture only from the files.
    ASSERT_EQ(keys("4image{Enter}{Left}{Enter}")->status, 3);
    for (const char* name : {"image", "image.msk"}) {
        SCOPED_TRACE(name);
        auto r = keys(std::string("1") + name + "{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        const bool mask = std::string(name).ends_with(".msk");
        // A name typed without an extension gets .spt, while one that already ends in .msk is
        // kept.
        EXPECT_EQ(r->row(4), std::string("Sprite : .\\SPRITES\\") + (mask ? "image.msk" : "image.spt"));
        EXPECT_EQ(r->row(5), "32x32");
        EXPECT_EQ(r->row(6), "516 octets (soit tableau SPRITE mini = 257)");
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int colour = pixels[y * 32 + x];
                ASSERT_EQ(r->pixel(x, y), mask ? (colour == 0 ? 15 : 0) : colour) << x << "," << y;
            }
    }
}

TEST_F(Export, TheSpriteViewerTakesShortAndOddFiles)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* size;
        std::vector<int> firstRow;  // colours of pixels (0..n, 0)
    };
    // A 9x1 picture: one row of four plane rows of 2 bytes. Colour 9 at x=0
    // (planes 0 and 3), 2 at x=8 (plane 1).
    const std::vector<std::uint8_t> whole = {9, 0, 1, 0, 0x80, 0, 0, 0x80, 0, 0, 0x80, 0};
    auto shortOne = whole;
    shortOne.resize(10);  // as files written one word short: the intensity plane is lost
    auto odd = whole;
    odd.push_back(0xFF);
    // The index shown is the number of whole words less one: 12 bytes give 5, 10 give 4, and 13
    // give 5 because the odd byte is not counted. A lost plane reads as 0, so colour 9 (1 + 8)
    // becomes 1 without plane 3, while the 2 at x = 8 comes from plane 1 and stays.
    const Case cases[] = {
        {"whole", whole, "12 octets (soit tableau SPRITE mini = 5)", {9, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"one word short", shortOne, "10 octets (soit tableau SPRITE mini = 4)", {1, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"odd length", odd, "13 octets (soit tableau SPRITE mini = 5)", {9, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::writeFile(dir.path() / "SPRITES" / "PETIT.SPT", c.bytes);
        auto r = keys("1petit{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(2), "Sprite : .\\SPRITES\\petit.spt");
        EXPECT_EQ(r->row(3), "9x1");
        EXPECT_EQ(r->row(4), c.size);
        for (std::size_t x = 0; x < c.firstRow.size(); ++x) EXPECT_EQ(r->pixel(static_cast<int>(x), 0), c.firstRow[x]) << x;
    }
}

TEST_F(Export, TheSpriteViewerRefusesFilesItCannotShow)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Width and height are signed words, low byte first: 0x81, 0x02 is 641 and 0xFF, 0xFF is -1.
    // The limits are the screen's 640x480. The last case is one word over the largest array; its
    // bytes of 1 read as 257x257, a size that fits, so only the length can be refused.
    const Case cases[] = {
        {"1 byte", {1}, "trop court"},
        {"3 bytes", {1, 0, 1}, "trop court"},
        {"width 0", {0, 0, 1, 0, 0, 0}, "sprite de 0x1"},
        {"height 0", {1, 0, 0, 0}, "sprite de 1x0"},
        {"negative", {0xFF, 0xFF, 1, 0, 0, 0}, "sprite de -1x1"},
        {"641 wide", {0x81, 0x02, 1, 0}, "sprite de 641x1"},
        {"481 high", {1, 0, 0xE1, 0x01}, "sprite de 1x481"},
        {"far too long", std::vector<std::uint8_t>(2 * rt::IntArray::kMostElements + 2, 1), "trop long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::writeFile(dir.path() / "SPRITES" / "MAUVAIS.SPT", c.bytes);
        auto r = keys("1mauvais{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(1), ".\\SPRITES\\mauvais.spt :");
        EXPECT_NE(r->row(2).find(c.reason), std::string::npos) << r->row(2);
        // A refusal must close the file as well, whatever the reason for it.
        EXPECT_FALSE(r->machine.file1().isOpen());
        auto listed = keys("1mauvais{Enter}x");
        EXPECT_EQ(listed->row(1), "...................... Afficher des SPRITES 16 couleurs .......................");
    }
}

}  // namespace
