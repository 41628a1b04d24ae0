// The reference palette at start-up and the bitmap header.
#include <gtest/gtest.h>

#include "harness.h"
#include "images/palette_bmp.h"
#include "machine/screen.h"

namespace {

using harness::run;

rt::Palette palette(const harness::Run& r) { return r.machine.screen().palette(); }

// A file entry is blue, green, red while a register is red, green, blue, so the order turns round
// as well as the scale. {200, 100, 50} gives 50 >> 2 = 12, 100 >> 2 = 25 and 200 >> 2 = 50. The
// low two bits are dropped, not rounded: 7 gives 1 and 3 gives 0.
TEST(ReferencePalette, ColourEntriesBecomeTheSixHighBitsOfEachComponent)
{
    struct Case {
        tools::Bgr entry;
        rt::Rgb6 expected;
    };
    const Case cases[] = {
        {{200, 100, 50}, {12, 25, 50}},
        {{8, 7, 0}, {0, 1, 2}},
        {{255, 255, 255}, {63, 63, 63}},
        {{3, 3, 3}, {0, 0, 0}},
        {{0, 0, 255}, {63, 0, 0}},
    };
    std::array<tools::Bgr, 16> table = tools::vgaPalette();
    // The five cases go to entries 3 to 7. Registers 0 and 9, checked at the end, show that the
    // entries around them are loaded as they were.
    for (std::size_t i = 0; i < std::size(cases); ++i) table[i + 3] = cases[i].entry;

    harness::TempDir dir;
    std::filesystem::create_directories(dir.path() / "SPRITES");
    tools::writeFile(dir.path() / "SPRITES" / "PAL.BMP", harness::bitmap4(8, 8, table));
    // With no key typed, the run covers the start-up alone, where the reference bitmap is read.
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->status, 3) << r->errors;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(palette(*r)[i + 3], cases[i].expected) << "register " << i + 3;
    EXPECT_EQ(palette(*r)[0], (rt::Rgb6{0, 0, 0}));
    EXPECT_EQ(palette(*r)[9], (rt::Rgb6{21, 21, 63}));
}

// The header reader on a file of chosen bytes.
struct Header {
    // Members are built in the order they are declared: the machine needs the host and the folder,
    // and the program needs the machine. Changing the order would hand over objects that do not
    // exist yet.
    harness::TempDir dir;
    rt::HeadlessHost host{{}};
    rt::Machine machine{host, dir.path()};
    Programme p{machine};

    explicit Header(std::vector<std::uint8_t> bytes)
    {
        tools::writeFile(dir.path() / "X.BMP", bytes);
        // The file is left open because LitEnteteBmp() is given only the program and reads from
        // the machine's open file.
        machine.open("X.BMP");
    }
};

TEST(BitmapHeader, ReadsTheSizeAndThePixelRowsAloneWhereTheFileSays)
{
    auto bytes = harness::bitmap4(100, 50);
    bytes.insert(bytes.end(), 10, 0xEE);
    Header h(bytes);
    LitEnteteBmp(h.p);
    EXPECT_EQ(h.p.largeur, 100);
    EXPECT_EQ(h.p.hauteur, 50);
    EXPECT_EQ(h.p.nbCouleurs, 16);
    EXPECT_EQ(h.p.bmp.pixelOffset, 118);
    // 100 pixels of 4 bits take 50 bytes, padded to 52 for each of the 50 rows.
    EXPECT_EQ(h.p.bmp.rows.size(), 50u * 52) << "the 10 bytes after the rows are not pixels";
    EXPECT_FALSE(h.p.bmp.refusal) << *h.p.bmp.refusal;
}

TEST(BitmapHeader, WidthAndHeightAreTheWhole32BitFields)
{
    auto bytes = harness::bitmap4(4, 4);
    // The fields are stored low byte first, so 0x38, 0xFF, 0, 0 is 0xFF38 = 65336. Read as a
    // signed 16-bit number, the same bytes would be -200.
    bytes[18] = 0x38, bytes[19] = 0xFF;                                      // width 65336, not -200
    bytes[22] = 0xFC, bytes[23] = 0xFF, bytes[24] = 0xFF, bytes[25] = 0xFF;  // height -4: rows top-down
    Header h(bytes);
    LitEnteteBmp(h.p);
    EXPECT_EQ(h.p.bmp.width, 65336);
    EXPECT_EQ(h.p.bmp.height, -4);
    // The size is kept with its sign, but the refusal names the height without it, 4 and not -4.
    // value_or() lets a missing refusal fail the check instead of being read.
    EXPECT_NE(h.p.bmp.refusal.value_or("").find("image de 65336x4"), std::string::npos) << h.p.bmp.refusal.value_or("");
}

class OtherDepths : public ::testing::TestWithParam<int> {};

// Two runs on the same folder: without a key the message stays on the screen, and with one the
// program ends normally, with status 0. The palette is still the standard one, so nothing was
// loaded from the refused file.
TEST_P(OtherDepths, AtStartUpStopTheProgramAfterAKeyWithTheColoursUnchanged)
{
    harness::TempDir dir;
    std::filesystem::create_directories(dir.path() / "SPRITES");
    tools::writeFile(dir.path() / "SPRITES" / "PAL.BMP", tools::bmpOtherDepth(8, 8, GetParam()));

    auto waiting = run(dir.path(), "");
    EXPECT_EQ(waiting->status, 3) << "the message waits for a key";
    EXPECT_EQ(waiting->row(1), "Nombre de couleurs incorrect pour continuer");

    auto ended = run(dir.path(), "x");
    EXPECT_EQ(ended->status, 0);
    EXPECT_EQ(palette(*ended), rt::standardPalette());
}

// The parameter is the number of bits per pixel.
INSTANTIATE_TEST_SUITE_P(Depths, OtherDepths, ::testing::Values(1, 8, 24));

TEST(OtherDepthsChosen, AChosenBitmapOfAnotherDepthEndsTheProgram)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    tools::writeFile(dir.path() / "SPRITES" / "HUIT.BMP", tools::bmpOtherDepth(8, 8, 8));
    // PAL.BMP is good here, so the start-up passes and the chosen bitmap is the one refused. The x
    // answers the message, and the 2 after it must stay unread, which shows that the program ended
    // instead of going back to the menu.
    auto r = run(dir.path(), "2huit{Enter}x2");
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->row(1), "Nombre de couleurs incorrect pour continuer");
    EXPECT_EQ(r->host.keysLeft(), 1u);
}

TEST(ReferencePalette, AMissingOrShortReferenceBitmapEndsWithAMessageNamingIt)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* message;
    };
    // A missing file and a missing folder have different messages, and a file cut short is told
    // with its length.
    const Case cases[] = {
        {"missing PAL.BMP", [](auto& base) { std::filesystem::create_directories(base / "SPRITES"); },
         ".\\SPRITES\\PAL.BMP : fichier introuvable"},
        {"missing folder", [](auto&) {}, ".\\SPRITES\\PAL.BMP : répertoire introuvable"},
        {"short PAL.BMP",
         [](auto& base) {
             std::filesystem::create_directories(base / "SPRITES");
             auto bytes = harness::bitmap4(4, 4);
             // The table runs from byte 54 to byte 118, so 100 bytes hold both headers and cut the
             // table itself.
             bytes.resize(100);
             tools::writeFile(base / "SPRITES" / "PAL.BMP", bytes);
         },
         ".\\SPRITES\\PAL.BMP : fichier tronqué : 100 octets, la table des couleurs"},
        {"empty PAL.BMP",
         [](auto& base) {
             std::filesystem::create_directories(base / "SPRITES");
             tools::writeFile(base / "SPRITES" / "PAL.BMP", {});
         },
         ".\\SPRITES\\PAL.BMP : fichier tronqué : 0 octet"},
    };
    for (const auto& c : cases) {
        harness::TempDir dir;
        c.prepare(dir.path());
        // Taken after the case is prepared, so that only what the run changes can differ.
        const auto before = dir.files();
        auto r = run(dir.path(), "");
        EXPECT_EQ(r->status, 1) << c.what;
        EXPECT_NE(r->errors.find(c.message), std::string::npos) << c.what << ": " << r->errors;
        EXPECT_EQ(dir.files(), before) << c.what << ": the disk changed";
        // The failure must not leave the bitmap open in the machine.
        EXPECT_FALSE(r->machine.file1().isOpen());
    }
}

// A reference bitmap lends its colours only: rows cut short or missing, or
// refused for their size, do not stop the program.
TEST(ReferencePalette, OnlyItsColourTableCounts)
{
    auto own = tools::vgaPalette();
    // In blue, green, red order this is a strong red: 200 >> 2 = 50, 20 >> 2 = 5 and 10 >> 2 = 2,
    // the colour expected in register 4 below.
    own[4] = {10, 20, 200};
    auto tableOnly = harness::bitmap4(8, 8, own);
    // 118 bytes are the headers and the full table, without a single pixel row.
    tableOnly.resize(118);
    auto wide = harness::bitmap4(8, 8, own);
    // 0x0281 is 641, one pixel more than the screen is wide.
    wide[18] = 0x81, wide[19] = 0x02;  // 641 pixels wide
    for (const auto& bytes : {tableOnly, wide}) {
        harness::TempDir dir;
        std::filesystem::create_directories(dir.path() / "SPRITES");
        tools::writeFile(dir.path() / "SPRITES" / "PAL.BMP", bytes);
        auto r = run(dir.path(), "");
        EXPECT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(palette(*r)[4], (rt::Rgb6{50, 5, 2}));
    }
}

TEST(ReferencePalette, TheMessageOfAFailureIsOnTheScreenToo)
{
    harness::TempDir dir;
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->status, 1);
    bool shown = false;
    // Every text row is searched, so the test does not depend on where the message is printed.
    for (int row = 1; row <= 30; ++row) shown |= r->row(row).find("PAL.BMP") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST(ReferencePalette, TheMenuKeepsThePaletteOfTheLastBitmapRead)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    std::array<tools::Bgr, 16> own = tools::vgaPalette();
    // Entries 1 and 15 get colours unlike the standard ones: 200 >> 2 = 50 in green alone, and 40
    // >> 2 = 10 in all three components. Finding them at the menu shows that PAL.BMP was not
    // loaded again over them.
    own[1] = {0, 200, 0};
    own[15] = {40, 40, 40};
    tools::writeFile(dir.path() / "SPRITES" / "VERT.BMP", harness::bitmap4(8, 8, own));
    // A bitmap shown and confirmed, a key, then an empty name back to the menu.
    auto r = run(dir.path(), "2vert{Enter}{Enter}x{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(r->host.pauses.size(), 2u);
    EXPECT_EQ(palette(*r)[1], (rt::Rgb6{0, 50, 0}));
    EXPECT_EQ(palette(*r)[15], (rt::Rgb6{10, 10, 10}));
    EXPECT_EQ(r->pixel(0, 0), 15) << "the menu draws with the same indices, in the new colours";
}

}  // namespace
