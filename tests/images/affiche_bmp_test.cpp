// The bitmap viewer: the sheared drawing, the adjustment keys, the data lines,
// and the bitmaps it refuses; and its drawing against a reference kept here, written as the drawing
// is defined: counters in single-precision reals, each byte taken in turn and
// split by MOD and integer division, one PSET a pixel, pass after pass from the
// bottom row up, pixels off the screen not drawn. Over many sizes and after
// the keys that change the drawn width and the bottom row.
#include "images/affiche_bmp.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "harness.h"
#include "layout.h"

namespace {

using harness::run;

// A picture whose every pixel tells its place: never colour 0, so padding
// (colour 0) and shifts show.
std::vector<std::uint8_t> pattern(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<std::uint8_t>((x + 3 * y) % 15 + 1);
    return pixels;
}

class Viewer : public harness::ProgramTest {
protected:
    // Writes SPRITES/IMAGE.BMP with the pattern.
    void bitmap(int width, int height)
    {
        width_ = width, height_ = height;
        tools::writeFile(dir.path() / "SPRITES" / "IMAGE.BMP",
                         tools::bmp4(width, height, pattern(width, height), tools::vgaPalette()));
    }
    // Pixel (x, row) of the bitmap, rows counted from the top; the padding up to
    // the row's stored length is colour 0.
    int stored(int x, int row) const
    {
        return x < width_ ? pattern(width_, height_)[row * width_ + x] : 0;
    }
    int width_ = 0, height_ = 0;
};

TEST_F(Viewer, AWidthOf100IsDrawnShearedTwoPixelsARow)
{
    bitmap(100, 50);
    auto r = keys("2image{Enter}");
    ASSERT_EQ(r->status, 3) << r->errors;
    EXPECT_EQ(r->programme.taille, 2600);
    // Screen row 49 - n shows the bitmap's row n from the bottom moved 2n pixels right.
    for (int n = 1; n < 50; ++n)
        for (int x = 2 * n; x < std::min(100 + 2 * n, 102); ++x)
            ASSERT_EQ(r->pixel(x, 49 - n), stored(x - 2 * n, 49 - n)) << "n " << n << " x " << x;
    // The 50 bytes left after the first pass are drawn again over the bottom row:
    // the top row's pixels 4 to 103, its last four being padding.
    for (int x = 0; x < 100; ++x) ASSERT_EQ(r->pixel(x, 49), stored(x + 4, 0)) << x;
}

TEST_F(Viewer, StraightWidthsShowTheBitmapAsItIs)
{
    struct Case {
        int width, height;
        const char* keys;
    };
    const Case cases[] = {
        {100, 50, "{Right*2}"}, {100, 50, "{Right*3}"}, {100, 50, "MM"},  {6, 5, ""},   {7, 9, ""},
        {255, 3, ""},           {8, 4, "{Left}"},       {8, 4, "K"},      {23, 23, ""}, {32, 32, "{Left}"},
        {1, 1, "{Right*5}"},    {1, 1, "{Right*6}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.keys);
        bitmap(c.width, c.height);
        auto r = keys(std::string("2image{Enter}") + c.keys);
        ASSERT_EQ(r->status, 3) << r->errors;
        const int stride = 8 * ((c.width + 7) / 8);  // pixels in a stored row, padding included
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < stride; ++x) ASSERT_EQ(r->pixel(x, y), stored(x, y)) << x << "," << y;
    }
}

TEST_F(Viewer, TheFieldsShowStartingAndCurrentValues)
{
    bitmap(100, 50);
    auto r = keys("2image{Enter}{Right*2}");
    EXPECT_EQ(r->row(27), std::string(63, ' ') + "100  Largeur 102");
    EXPECT_EQ(r->row(29), "<F1> Aide" + std::string(54, ' ') + " 49  Hauteur  49");
    // The width's box is the selected one.
    EXPECT_EQ(r->pixel(538, 413), 5);
    EXPECT_EQ(r->pixel(538, 445), 0);

    auto height = keys("2image{Enter}{Down}{Right}P");
    EXPECT_EQ(height->row(29).substr(63), " 49  Hauteur  50");
    EXPECT_EQ(height->pixel(538, 413), 0);
    EXPECT_EQ(height->pixel(636, 466), 5);
    auto back = keys("2image{Enter}{Down}H{Right}");
    EXPECT_EQ(back->row(27).substr(63), "100  Largeur 101");
}

TEST_F(Viewer, LeftClearsABoxAndNeverGoesBelowZero)
{
    bitmap(100, 50);
    auto width = keys("2image{Enter}{Left}");
    EXPECT_EQ(width->row(27).substr(63), "100  Largeur  99");

    // 16 wide: the first drawing's bottom row reaches pixel 17 with the next
    // row's bytes; Left on the height clears (0,0)-(16,old bottom) only.
    bitmap(16, 4);
    auto sheared = keys("2image{Enter}");
    auto lower = keys("2image{Enter}{Down}{Left}");
    EXPECT_EQ(lower->row(29).substr(63), "  3  Hauteur   2");
    for (int x = 0; x <= 16; ++x) EXPECT_EQ(lower->pixel(x, 3), 0) << x;
    EXPECT_NE(sheared->pixel(17, 3), 0);
    EXPECT_EQ(lower->pixel(17, 3), sheared->pixel(17, 3));

    // A 1x1 picture: the height starts at 0 and the width reaches 0; further
    // presses change nothing and the viewer still answers.
    bitmap(1, 1);
    auto floor = keys("2image{Enter}{Down}{Left*3}{Up}{Left*4}");
    ASSERT_EQ(floor->status, 3);
    EXPECT_EQ(floor->row(27).substr(63), "  1  Largeur   0");
    EXPECT_EQ(floor->row(29).substr(63), "  0  Hauteur   0");
}

TEST_F(Viewer, OnePixelBitmapIsDrawnInFourPassesOverTheSameTwoPixels)
{
    tools::writeFile(dir.path() / "SPRITES" / "UN.BMP", tools::bmp4(1, 1, {9}, tools::vgaPalette()));
    auto r = keys("2un{Enter}");
    EXPECT_EQ(r->programme.taille, 4);
    EXPECT_EQ(r->pixel(0, 0), 0) << "the last pass draws the last padding byte";
    EXPECT_EQ(r->pixel(1, 0), 0);
}

TEST_F(Viewer, F1PrintsTheAdjustmentHelpOverTheHint)
{
    bitmap(8, 8);
    for (const char* key : {"{F1}", ";"}) {
        auto r = keys(std::string("2image{Enter}") + key);
        EXPECT_TRUE(r->row(27).starts_with("  Si l'image  affichée  n'est pas nette, ")) << r->row(27);
        EXPECT_EQ(r->row(28), "modifier ses paramètres avec les flèches") << key;
        EXPECT_TRUE(r->row(29).starts_with("du clavier.            <ENTRER> quand OK ")) << r->row(29);
    }
}

TEST_F(Viewer, OtherKeysOnlyDrawThePictureAgain)
{
    bitmap(100, 50);
    auto first = keys("2image{Enter}");
    auto others = keys("2image{Enter}mkhp{F2}x{Ins}");
    EXPECT_EQ(others->machine.screen().pixels(), first->machine.screen().pixels());
}

TEST_F(Viewer, KeysTypedDuringTheDrawingAreDropped)
{
    bitmap(100, 50);
    auto r = keys("2image{Enter}{ahead}{Right}");
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->row(27).substr(63), "100  Largeur 100");
}

TEST_F(Viewer, EnterPrintsTheDataLinesBelowThePicture)
{
    bitmap(100, 50);
    auto r = keys("2image{Enter}{Right*2}{Enter}");
    ASSERT_EQ(r->status, 3) << "choice 2 waits for a key after the data lines";
    EXPECT_EQ(r->row(5), "Fichier :.\\SPRITES\\image.bmp");
    EXPECT_EQ(r->row(6), "100x50");
    EXPECT_EQ(r->row(7), "2604 octets (soit tableau SPRITE minimum = 1301)");
    EXPECT_EQ(r->host.clock(), 1) << "only the menu's second";

    auto next = keys("2image{Enter}{Enter}x");
    EXPECT_EQ(next->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPRITES" / "image.spt"));
    EXPECT_EQ(keys("2image{Enter}{Enter}{Esc}")->status, 0);
}

// A picture too tall to leave three rows below it: the data lines take the
// last three rows, short of the fields, and nothing scrolls: the picture stays
// at (0,0), in the viewer, after the export and in the sprite viewer.
TEST_F(Viewer, DataLinesOfATallPictureNeverScrollNorCoverTheFields)
{
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{8, 470}, {100, 470}, {100, 420}, {30, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        bitmap(width, height);
        const std::string presses = layout::straighteningKeys(width);
        const auto pictureAtOrigin = [&](const harness::Run& r) {
            for (int y : {0, 1, height / 2})
                for (int x = 0; x < width; ++x) ASSERT_EQ(r.pixel(x, y), stored(x, y)) << x << "," << y;
        };
        auto shown = keys("2image{Enter}" + presses + "{Enter}");
        ASSERT_EQ(shown->status, 3);
        pictureAtOrigin(*shown);
        EXPECT_EQ(shown->row(28), "Fichier :.\\SPRITES\\image.bmp");
        EXPECT_TRUE(shown->row(29).starts_with(std::to_string(width) + "x" + std::to_string(height) + " ")) << shown->row(29);
        const long bytes = layout::arrayBytes(width, height);
        EXPECT_EQ(shown->row(30), std::to_string(bytes) + " octets (soit tableau SPRITE minimum = " +
                                      std::to_string(bytes / 2 - 1) + ")");
        // The fields from column 64: the starting value, the label, the current value.
        const auto field = [](int value) {
            const std::string digits = std::to_string(value);
            return std::string(3 - digits.size(), ' ') + digits;
        };
        EXPECT_EQ(shown->row(29).substr(63), field(height - 1) + "  Hauteur " + field(height - 1));
        EXPECT_EQ(shown->row(27).substr(63, 13), field(width) + "  Largeur ") << shown->row(27);

        auto exported = keys("4image{Enter}" + presses + "{Enter}");
        ASSERT_EQ(exported->status, 3) << exported->errors;
        EXPECT_TRUE(exported->row(28).starts_with("Fichier .\\SPRITES\\image.msk Sauvegard")) << exported->row(28);
        EXPECT_NE(exported->row(29).find("Hauteur"), std::string::npos) << exported->row(29);
        EXPECT_EQ(exported->pixel(0, 0), stored(0, 0) == 0 ? 15 : 0) << "the mask stays at (0,0)";

        auto sprite = keys("1image{Enter}");
        ASSERT_EQ(sprite->status, 3);
        pictureAtOrigin(*sprite);
        EXPECT_EQ(sprite->row(28), "Sprite : .\\SPRITES\\image.spt");
    }
}

TEST_F(Viewer, BitmapsItCannotTakeAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* reason;
    };
    const auto patched = [](int offset, std::initializer_list<std::uint8_t> values) {
        auto bytes = harness::bitmap4(8, 8);
        std::copy(values.begin(), values.end(), bytes.begin() + offset);
        return bytes;
    };
    const Case cases[] = {
        {"width 0", [&] { return patched(18, {0, 0}); }, "image de 0x8 : la largeur et la hauteur"},
        {"height 0", [&] { return patched(22, {0, 0}); }, "image de 8x0"},
        {"negative width", [&] { return patched(18, {0x38, 0xFF, 0xFF, 0xFF}); }, "image de -200x8"},
        {"RLE8", [&] { return patched(30, {1, 0, 0, 0}); }, "compression RLE8 non prise en charge"},
        {"rows cut short", [] { auto b = harness::bitmap4(8, 8); b.resize(b.size() - 1); return b; }, "fichier tronqué"},
        {"641 wide", [&] { return patched(18, {0x81, 0x02}); }, "plus grande que l'écran"},
        {"481 high", [&] { return patched(22, {0xE1, 0x01}); }, "plus grande que l'écran"},
        {"too many bytes", [] { return harness::bitmap4(256, 256); }, "32768 octets d'image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::writeFile(dir.path() / "SPRITES" / "REFUS.BMP", c.bytes());
        const auto before = dir.files();
        auto r = keys("4refus{Enter}");
        ASSERT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(1), ".\\SPRITES\\refus.bmp :");
        EXPECT_NE(r->row(2).find(c.reason), std::string::npos) << r->row(2);
        EXPECT_FALSE(r->machine.file1().isOpen());
        auto listed = keys("4refus{Enter}x");
        EXPECT_EQ(listed->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
        EXPECT_EQ(dir.files(), before) << "nothing is written";
    }
}

// The pixels one drawing sets, the last write of each.
std::map<std::pair<int, int>, int> referenceDrawing(const std::vector<std::uint8_t>& bytes, float largeurVue,
                                                    float hauteurVue)
{
    std::map<std::pair<int, int>, int> drawn;
    const auto pset = [&](float x, float y, long colour) {
        if (x >= 0 && y >= 0 && x < 640 && y < 480) drawn[{static_cast<int>(x), static_cast<int>(y)}] = static_cast<int>(colour);
    };
    const float taille = static_cast<float>(bytes.size());
    float indexOctet = 0;
    for (;;)
        for (float y = hauteurVue; y >= 0; y -= 1) {
            const float borne = largeurVue;
            for (float x = 0; x <= borne; x += 2) {
                indexOctet += 1;
                if (indexOctet > taille) return drawn;
                long v = bytes[static_cast<std::size_t>(indexOctet) - 1];
                pset(x + 1, y, v % 16);
                v = v / 16;
                pset(x, y, v % 16);
            }
        }
}

struct Keys {
    const char* script;
    int width, bottom;  // added to the starting drawn width and bottom row
};

TEST(ViewerReference, TheDrawingSetsThePixelsOfTheReferenceAtEverySizeAndAfterTheKeys)
{
    std::mt19937 random(12);
    const Keys keys[] = {{"", 0, 0}, {"{Right*3}", 3, 0}, {"{Left*2}", -2, 0}, {"{Down}{Right*4}", 0, 4},
                         {"{Down}{Left}", 0, -1}};
    std::vector<std::pair<int, int>> sizes;
    for (int width = 1; width <= 40; ++width)
        for (int height : {1, 2, 7, 480}) sizes.emplace_back(width, height);
    for (int width : {255, 256, 639, 640})
        for (int height : {1, 2, 7}) sizes.emplace_back(width, height);

    for (const auto& [width, height] : sizes) {
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 16);
        const auto file = tools::bmp4(width, height, pixels, tools::vgaPalette());
        tools::writeFile(dir.path() / "SPRITES" / "IMAGE.BMP", file);
        const std::vector<std::uint8_t> rows(file.begin() + 118, file.end());
        for (const auto& k : keys) {
            if (width + k.width < 0 || height - 1 + k.bottom < 0) continue;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + k.script);
            auto r = harness::run(dir.path(), std::string("2image{Enter}") + k.script);
            ASSERT_EQ(r->status, 3) << r->errors;
            const auto drawn = referenceDrawing(rows, static_cast<float>(width + k.width),
                                                static_cast<float>(height - 1 + k.bottom));
            for (const auto& [at, colour] : drawn)
                ASSERT_EQ(r->pixel(at.first, at.second), colour) << at.first << "," << at.second;
        }
    }
}

}  // namespace
