// The reference palette at start-up and the bitmap header.
#include <gtest/gtest.h>

#include "harness.h"
#include "images/palette_bmp.h"
#include "runtime/screen.h"

namespace {

using harness::run;

// Feeds chosen bitmaps to the program and to its header reader, then checks the palette registers,
// the sizes, the messages and the exit status that result. A run loads SPRITES/PAL.BMP at
// start-up, so the tests of whole runs first prepare a temporary folder, then start the program
// with the keys they need. The header tests skip the program: they open a file on a machine of
// their own and call LitEnteteBmp directly.
rt::Palette palette(const harness::Run& r) { return r.machine.screen().palette(); }

TEST(ReferencePalette, ColourEntriesBecomeTheSixHighBitsOfEachComponent)
{
    struct Case {
        tools::Bgr entry;
        rt::Rgb6 expected;
    };
    // Entries are written blue, green, red and registers red, green, blue, so the order turns
    // round as each component loses its two low bits: 200, 100, 50 gives 50 >> 2 = 12, 100 >> 2 =
    // 25 and 200 >> 2 = 50.
    const Case cases[] = {
        {{200, 100, 50}, {12, 25, 50}},
        {{8, 7, 0}, {0, 1, 2}},
        {{255, 255, 255}, {63, 63, 63}},
        {{3, 3, 3}, {0, 0, 0}},
        {{0, 0, 255}, {63, 0, 0}},
    };
    std::array<tools::Bgr, 16> table = tools::vgaPalette();
    // The cases fill registers 3 to 7, which leaves 0 and 9 to show that the other entries keep
    // their own colours.
    for (std::size_t i = 0; i < std::size(cases); ++i) table[i + 3] = cases[i].entry;

    harness::TempDir dir;
    std::filesystem::create_directories(dir.path() / "SPRITES");
    tools::writeFile(dir.path() / "SPRITES" / "PAL.BMP", harness::bitmap4(8, 8, table));
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->status, 3) << r->errors;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(palette(*r)[i + 3], cases[i].expected) << "register " << i + 3;
    EXPECT_EQ(palette(*r)[0], (rt::Rgb6{0, 0, 0}));
    EXPECT_EQ(palette(*r)[9], (rt::Rgb6{21, 21, 63}));
}

// The header reader on a file of chosen bytes.
struct Header {
    // The order of these members matters: the machine needs the folder's path and the host, and p
    // needs the machine.
    harness::TempDir dir;
    rt::HeadlessHost host{{}};
    rt::Machine machine{host, dir.path()};
    Programme p{machine};

    explicit Header(std::vector<std::uint8_t> bytes)
    {
        tools::writeFile(dir.path() / "X.BMP", bytes);
        // The file stays open as file1, from which LitEnteteBmp reads.
        machine.open("X.BMP");
    }
};

TEST(BitmapHeader, ReadsWidthHeightAndStopsAtTheFirstPixelByte)
{
    Header h(harness::bitmap4(100, 50));
    LitEnteteBmp(h.p);
    EXPECT_EQ(h.p.largeur, 100);
    EXPECT_EQ(h.p.hauteur, 50);
    EXPECT_EQ(h.p.nbCouleurs, 16);
    // 118 is the 14-byte file header, the 40-byte info header and 16 colour entries of 4 bytes.
    EXPECT_EQ(h.machine.file1().position(), 118);
}

TEST(BitmapHeader, FieldsAreSigned16BitValues)
{
    auto bytes = harness::bitmap4(4, 4);
    // 0xFF38 is 65336, or -200 as a signed 16-bit value. The two high bytes of the width stay 0,
    // so reading all 32 bits would give 65336 instead.
    bytes[18] = 0x38, bytes[19] = 0xFF;                                // width -200
    bytes[22] = 0x9C, bytes[23] = 0xFF, bytes[24] = 0xFF, bytes[25] = 0xFF;  // height -100
    Header h(bytes);
    LitEnteteBmp(h.p);
    EXPECT_EQ(h.p.largeur, -200);
    EXPECT_EQ(h.p.hauteur, -100);
}

TEST(BitmapHeader, AnyFileOf118BytesWithBitCount4Passes)
{
    std::vector<std::uint8_t> bytes(118, 0xAB);
    // Only the bit count is meaningful here. The signature, the sizes and the pixel offset all
    // hold 0xAB bytes, and the reader still goes through to byte 118.
    bytes[28] = 4, bytes[29] = 0;
    Header h(bytes);
    LitEnteteBmp(h.p);
    EXPECT_EQ(h.machine.file1().position(), 118);
    EXPECT_EQ(h.machine.screen().palette()[5], (rt::Rgb6{0xAB >> 2, 0xAB >> 2, 0xAB >> 2}));
}

class OtherDepths : public ::testing::TestWithParam<int> {};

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
    // The file is refused before any of its colours reach the registers.
    EXPECT_EQ(palette(*ended), rt::standardPalette());
}

INSTANTIATE_TEST_SUITE_P(Depths, OtherDepths, ::testing::Values(1, 8, 24));

TEST(OtherDepthsChosen, AChosenBitmapOfAnotherDepthEndsTheProgram)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    tools::writeFile(dir.path() / "SPRITES" / "HUIT.BMP", tools::bmpOtherDepth(8, 8, 8));
    // The "x" answers the message and ends the program, so the final "2" is left unread.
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
    const Case cases[] = {
        {"missing PAL.BMP", [](auto& base) { std::filesystem::create_directories(base / "SPRITES"); },
         ".\\SPRITES\\PAL.BMP : fichier introuvable"},
        {"missing folder", [](auto&) {}, ".\\SPRITES\\PAL.BMP : répertoire introuvable"},
        {"short PAL.BMP",
         [](auto& base) {
             std::filesystem::create_directories(base / "SPRITES");
             auto bytes = harness::bitmap4(4, 4);
             // 100 bytes hold both headers but only 11 whole colour entries, so the file ends
             // inside the table.
             bytes.resize(100);
             tools::writeFile(base / "SPRITES" / "PAL.BMP", bytes);
         },
         "fin du fichier .\\SPRITES\\PAL.BMP"},
        {"empty PAL.BMP",
         [](auto& base) {
             std::filesystem::create_directories(base / "SPRITES");
             tools::writeFile(base / "SPRITES" / "PAL.BMP", {});
         },
         "fin du fichier .\\SPRITES\\PAL.BMP"},
    };
    for (const auto& c : cases) {
        harness::TempDir dir;
        c.prepare(dir.path());
        // Taken after the folder is prepared, so that a failed start can be shown to create or
        // remove no file.
        const auto before = dir.files();
        auto r = run(dir.path(), "");
        EXPECT_EQ(r->status, 1) << c.what;
        EXPECT_NE(r->errors.find(c.message), std::string::npos) << c.what << ": " << r->errors;
        EXPECT_EQ(dir.files(), before) << c.what << ": the disk changed";
        EXPECT_FALSE(r->machine.file1().isOpen());
    }
}

TEST(ReferencePalette, TheMessageOfAFailureIsOnTheScreenToo)
{
    harness::TempDir dir;
    // The folder is empty, so start-up fails on the reference bitmap.
    auto r = run(dir.path(), "");
    ASSERT_EQ(r->status, 1);
    bool shown = false;
    for (int row = 1; row <= 30; ++row) shown |= r->row(row).find("PAL.BMP") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST(ReferencePalette, TheMenuKeepsThePaletteOfTheLastBitmapRead)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    std::array<tools::Bgr, 16> own = tools::vgaPalette();
    // Green 200 becomes level 50, and 40 in each component of entry 15 becomes level 10.
    own[1] = {0, 200, 0};
    own[15] = {40, 40, 40};
    tools::writeFile(dir.path() / "SPRITES" / "VERT.BMP", harness::bitmap4(8, 8, own));
    // A bitmap shown and confirmed, a key, then an empty name back to the menu.
    auto r = run(dir.path(), "2vert{Enter}{Enter}x{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    // One pause for each drawing of the menu: at the start and after the empty name.
    EXPECT_EQ(r->host.pauses.size(), 2u);
    EXPECT_EQ(palette(*r)[1], (rt::Rgb6{0, 50, 0}));
    EXPECT_EQ(palette(*r)[15], (rt::Rgb6{10, 10, 10}));
    EXPECT_EQ(r->pixel(0, 0), 15) << "the menu draws with the same indices, in the new colours";
}

}  // namespace
