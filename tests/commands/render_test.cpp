// sprite12 render: the picture's own pixels in the chosen colours, and the
// transparent drawing over a background.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "harness.h"
#include "layout.h"

namespace {

using fixtures::command;

// The framework builds a new fixture for each test, so each starts with its own directory, and a
// SPRITES folder or an output made by one test cannot affect another.
class Render : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    // NAME.BMP and its sprite and mask.
    void convert(const std::string& name, const fixtures::Picture& picture)
    {
        // The conversion leaves NAME.spt and NAME.msk beside the bitmap, under the names the tests
        // then pass to render.
        fixtures::writeBitmap(dir.path() / (name + ".BMP"), picture);
        ASSERT_EQ(command(dir.path(), {"convert", "--mask", at(name + ".BMP")}).status, 0);
    }
    harness::TempDir dir;
};

std::array<tools::Bgr, 16> ownPalette()
{
    // The components stay within a byte: colour 1 is 239, 12, 7 and colour 15 is 15, 180, 63. The
    // third, 4 * i + 3, becomes i once its two low bits are dropped, so the 16 colours remain
    // distinct at 6 bits.
    std::array<tools::Bgr, 16> table{};
    for (int i = 0; i < 16; ++i)
        table[i] = {static_cast<std::uint8_t>(255 - 16 * i), static_cast<std::uint8_t>(12 * i), static_cast<std::uint8_t>(4 * i + 3)};
    return table;
}

// 8-bit components of the colour table as the display shows its 6-bit levels.
fixtures::Rgb8 shown(const tools::Bgr& c)
{
    // Dropping two bits turns 0..255 into the 0..63 of a VGA level: 239 becomes 59. Expecting the
    // table's own bytes would fail, because the low bits are lost.
    const auto level = [](std::uint8_t v) { return rt::to8bit(static_cast<std::uint8_t>(v >> 2)); };
    return {level(c.r), level(c.g), level(c.b)};
}

TEST_F(Render, GivesThePicturesOwnPixelsScaledInTheColoursOfThePaletteBitmap)
{
    const fixtures::Picture picture = fixtures::stripes(13, 5);
    convert("IMAGE", picture);
    fixtures::writeBitmap(dir.path() / "COULEURS.BMP", fixtures::stripes(2, 2), ownPalette());
    const auto result = command(dir.path(), {"render", at("IMAGE.spt"), "--palette", at("COULEURS.BMP"), "--scale", "3", "-o", at("i.png")});
    ASSERT_EQ(result.status, 0) << result.errors;

    const fixtures::Png png = fixtures::readPng(dir.path() / "i.png");
    // 13 x 5 at scale 3.
    ASSERT_EQ(png.width, 39);
    ASSERT_EQ(png.height, 15);
    // Checked before the loop, which indexes 16 entries.
    ASSERT_EQ(png.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(png.palette[i], shown(ownPalette()[i])) << "colour " << i;
    // Compares indices, not colours. Each source pixel must fill a 3x3 block: the last one
    // written, (38,14), comes from (12,4).
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 39; ++x) ASSERT_EQ(png.at(x, y), picture.at(x / 3, y / 3)) << x << "," << y;

    // A mask is rendered like a sprite, here at its own size: 15 where the picture has colour 0,
    // and 0 elsewhere.
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.msk"), "-o", at("m.png")}).status, 0);
    const fixtures::Png mask = fixtures::readPng(dir.path() / "m.png");
    ASSERT_EQ(mask.width, 13);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(mask.at(x, y), picture.at(x, y) == 0 ? 15 : 0) << x << "," << y;
}

TEST_F(Render, TakesThePaletteOfSpritesPalBmpElseTheStandardColours)
{
    convert("IMAGE", fixtures::stripes(4, 1));
    // Must come before pal.bmp is written below: the standard colours are expected only while the
    // directory has no such file.
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.spt"), "-o", at("standard.png")}).status, 0);
    const rt::Palette vga = rt::standardPalette();
    const fixtures::Png standard = fixtures::readPng(dir.path() / "standard.png");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(standard.palette.at(i), (fixtures::Rgb8{rt::to8bit(vga[i].r), rt::to8bit(vga[i].g), rt::to8bit(vga[i].b)}));

    // The name is in small letters on purpose of the check: the palette must be found in that case
    // too, and change the colours of the same sprite.
    fixtures::writeBitmap(dir.path() / "SPRITES" / "pal.bmp", fixtures::stripes(1, 1), ownPalette());
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.spt"), "-o", at("pal.png")}).status, 0);
    const fixtures::Png own = fixtures::readPng(dir.path() / "pal.png");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(own.palette.at(i), shown(ownPalette()[i]));

    // A 24-bit BMP has no colour table. A palette file that is there but unusable must stop the
    // command, not bring back the standard colours, and no picture may be left behind.
    tools::writeFile(dir.path() / "SPRITES" / "pal.bmp", tools::bmpOtherDepth(4, 4, 24));
    const auto refused = command(dir.path(), {"render", at("IMAGE.spt"), "-o", at("x.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("pas de table de couleurs (BMP de 24 bits)"), std::string::npos) << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

// Background 6x3 of colour 10 (1010) with a column of 3 (0011); a sprite 3x2
// of 0, 5 (0101) and 12 (1100) at (2,1). Where the sprite is 0 the mask is 15
// and keeps the background; elsewhere the mask clears it and OR puts the
// sprite's colour, not 10 OR 5 = 15 nor 10 OR 12 = 14.
TEST_F(Render, OverABackgroundTheMaskClearsWhereTheSpriteDrawsAndColourZeroStaysTransparent)
{
    fixtures::Picture background{6, 3, {10, 10, 3, 10, 10, 10,  //
                                        10, 10, 3, 10, 10, 10,  //
                                        10, 10, 3, 10, 10, 10}};
    fixtures::writeBitmap(dir.path() / "FOND.BMP", background);
    convert("SPRITE", fixtures::Picture{3, 2, {0, 5, 12,  //
                                               5, 0, 0}});
    // --at gives the column, then the row, of the sprite's top left corner.
    const auto result = command(dir.path(), {"render", at("SPRITE.spt"), "--over", at("FOND.BMP"), "--mask",
                                             at("SPRITE.msk"), "--at", "2,1", "-o", at("o.png")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const fixtures::Png png = fixtures::readPng(dir.path() / "o.png");
    ASSERT_EQ(png.width, 6);
    ASSERT_EQ(png.height, 3);
    // The 3 at (2,1) lies under the sprite's first 0 and stays; the 5 below it replaces the 3 at
    // (2,2), where an OR without the mask would give 7. The top row is above the sprite and does
    // not change.
    const std::vector<std::uint8_t> expected{10, 10, 3, 10, 10, 10,  //
                                             10, 10, 3, 5, 12, 10,   //
                                             10, 10, 5, 10, 10, 10};
    EXPECT_EQ(png.indices, expected);
}

TEST_F(Render, TheBackgroundMayBeAsLargeAsTheScreenAndNoLarger)
{
    convert("A", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "ECRAN.BMP", fixtures::stripes(640, 480));
    // One column too many, with the height still allowed, so the width alone causes the refusal.
    fixtures::writeBitmap(dir.path() / "LARGE.BMP", fixtures::stripes(641, 480));
    // The 4x4 sprite ends exactly at the corner, 636 + 4 = 640 and 476 + 4 = 480, which shows that
    // touching the edges is accepted.
    const auto drawn = command(dir.path(), {"render", at("A.spt"), "--over", at("ECRAN.BMP"), "--mask", at("A.msk"),
                                            "--at", "636,476", "-o", at("r.png")});
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    const fixtures::Png png = fixtures::readPng(dir.path() / "r.png");
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 480);
    const auto refused = command(dir.path(), {"render", at("A.spt"), "--over", at("LARGE.BMP"), "--mask", at("A.msk"),
                                              "-o", at("s.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("image de 641x480 : plus grande que l'écran (640x480)"), std::string::npos)
        << refused.errors;
}

TEST_F(Render, RefusesWhatAProgramCouldNotDraw)
{
    fixtures::writeBitmap(dir.path() / "FOND.BMP", fixtures::stripes(10, 10));
    convert("A", fixtures::stripes(4, 4));
    // One column wider than A, so that B.msk does not fit A.spt.
    convert("B", fixtures::stripes(5, 4));
    tools::writeFile(dir.path() / "COURT.spt", {1, 0});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case spoils one thing in an otherwise valid command, so its message can come from that
    // alone. At "7,0" the sprite would end at column 7 + 4 = 11 of 10; "0,-1" starts above the
    // background.
    const Case cases[] = {
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("B.msk")}, "n'a pas la taille du sprite"},
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("A.msk"), "--at", "7,0"}, "dépasse le fond de 10x10"},
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("A.msk"), "--at", "0,-1"}, "dépasse le fond"},
        {{"render", at("A.spt"), "--over", at("A.spt"), "--mask", at("A.msk")}, "ce n'est pas un BMP"},
        {{"render", at("COURT.spt")}, "2 octet(s) : trop court pour un sprite"},
        {{"render", at("ABSENT.spt")}, "fichier introuvable"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // The output is the same for all cases: if one of them wrote r.png, the check below would
        // fail there.
        args.insert(args.end(), {"-o", at("r.png")});
        const auto result = command(dir.path(), args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.png"));
    }
    const auto before = layout::readBytes(dir.path() / "A.spt");
    // The added "." spells the path differently from the input, so comparing the two strings would
    // not be enough to see that they are one file.
    const auto overwrite = command(dir.path(), {"render", at("A.spt"), "-o", (dir.path() / "." / "A.spt").string()});
    EXPECT_EQ(overwrite.status, 1);
    EXPECT_NE(overwrite.errors.find("est un des fichiers lus"), std::string::npos) << overwrite.errors;
    // The status alone would not show that the sprite was left intact; its bytes must equal those
    // read before the command.
    EXPECT_EQ(layout::readBytes(dir.path() / "A.spt"), before);
}

}  // namespace
