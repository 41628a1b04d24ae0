// sprite12 render: the picture's own pixels in the chosen colours, the
// transparent drawing over a background, dithered as convert dithers, and the
// frames of --animate read back by ImageMagick.
#include "commands/render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "dither.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "walk.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using dithertest::Dither;
using dithertest::ramp;
using fixtures::command;
using walk::Animation;
using walk::OffPalette;
using walk::drawn;
using walk::kFrames;
using walk::kHeight;
using walk::kWidth;

// Runs the command inside a temporary directory of its own for each test, so the files one test
// leaves, SPRITES/pal.bmp among them, cannot change the colours of another.
class Render : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    // NAME.BMP and its sprite and mask.
    void convert(const std::string& name, const fixtures::Picture& picture)
    {
        // The sprite and mask land beside the bitmap as NAME.spt and NAME.msk, the names the tests
        // pass to render. A failed ASSERT here leaves this helper alone: the test that called it
        // goes on, and then fails on the missing files.
        fixtures::writeBitmap(dir.path() / (name + ".BMP"), picture);
        ASSERT_EQ(command(dir.path(), {"convert", "--mask", at(name + ".BMP")}).status, 0);
    }
    harness::TempDir dir;
};

// Sixteen colours that stay distinct once cut to 6 bits, the first component falling by 16, or
// four levels, per entry. The extremes fit a byte: entry 15 is 15, 180, 63.
std::array<tools::Bgr, 16> ownPalette()
{
    std::array<tools::Bgr, 16> table{};
    for (int i = 0; i < 16; ++i)
        table[i] = {static_cast<std::uint8_t>(255 - 16 * i), static_cast<std::uint8_t>(12 * i), static_cast<std::uint8_t>(4 * i + 3)};
    return table;
}

// 8-bit components of the colour table as the display shows its 6-bit levels.
fixtures::Rgb8 shown(const tools::Bgr& c)
{
    // The shift drops the two low bits, 239 becoming level 59, before the level is widened again.
    // A comparison with the bitmap's raw bytes would therefore fail on most values.
    const auto level = [](std::uint8_t v) { return rt::to8bit(static_cast<std::uint8_t>(v >> 2)); };
    return {level(c.r), level(c.g), level(c.b)};
}

TEST_F(Render, GivesThePicturesOwnPixelsScaledInTheColoursOfThePaletteBitmap)
{
    // An odd width leaves the last byte of each 4-bit bitmap row half used, which would show a row
    // length computed without rounding up.
    const fixtures::Picture picture = fixtures::stripes(13, 5);
    convert("IMAGE", picture);
    // Just the colour table of this bitmap matters here; its four pixels play no part in the
    // checks.
    fixtures::writeBitmap(dir.path() / "COULEURS.BMP", fixtures::stripes(2, 2), ownPalette());
    const auto result = command(dir.path(), {"render", at("IMAGE.spt"), "--palette", at("COULEURS.BMP"), "--scale", "3", "-o", at("i.png")});
    ASSERT_EQ(result.status, 0) << result.errors;

    const fixtures::Png png = fixtures::readPng(dir.path() / "i.png");
    ASSERT_EQ(png.width, 39);
    ASSERT_EQ(png.height, 15);
    ASSERT_EQ(png.palette.size(), 16u);
    // Colours and indices are checked apart: the palette option must change what a register looks
    // like, not which register a pixel uses.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(png.palette[i], shown(ownPalette()[i])) << "colour " << i;
    // The integer division sends each 3x3 block back to one source pixel: x = 5 reads column 1.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 39; ++x) ASSERT_EQ(png.at(x, y), picture.at(x / 3, y / 3)) << x << "," << y;

    // A mask is rendered like any sprite: 15 where the picture is 0, and 0 elsewhere. Without
    // --scale it keeps its width of 13.
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.msk"), "-o", at("m.png")}).status, 0);
    const fixtures::Png mask = fixtures::readPng(dir.path() / "m.png");
    ASSERT_EQ(mask.width, 13);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(mask.at(x, y), picture.at(x, y) == 0 ? 15 : 0) << x << "," << y;
}

TEST_F(Render, TakesThePaletteOfSpritesPalBmpElseTheStandardColours)
{
    convert("IMAGE", fixtures::stripes(4, 1));
    // This must run before SPRITES/pal.bmp is written below, as it checks the colours used when
    // there is no such file.
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.spt"), "-o", at("standard.png")}).status, 0);
    const rt::Palette vga = rt::standardPalette();
    const fixtures::Png standard = fixtures::readPng(dir.path() / "standard.png");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(standard.palette.at(i), (fixtures::Rgb8{rt::to8bit(vga[i].r), rt::to8bit(vga[i].g), rt::to8bit(vga[i].b)}));

    // The file is named in lower case on purpose of the check: the command has to find it although
    // its messages write PAL.BMP.
    fixtures::writeBitmap(dir.path() / "SPRITES" / "pal.bmp", fixtures::stripes(1, 1), ownPalette());
    ASSERT_EQ(command(dir.path(), {"render", at("IMAGE.spt"), "-o", at("pal.png")}).status, 0);
    const fixtures::Png own = fixtures::readPng(dir.path() / "pal.png");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(own.palette.at(i), shown(ownPalette()[i]));

    // A 24-bit bitmap has no colour table. A palette file that is present but unusable must stop
    // the command with an error rather than let it fall back to the standard colours, and no
    // picture may be left behind.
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
    // The sprite covers columns 2 to 4 and rows 1 to 2, so it touches the bottom edge of the
    // background without passing it.
    const auto result = command(dir.path(), {"render", at("SPRITE.spt"), "--over", at("FOND.BMP"), "--mask",
                                             at("SPRITE.msk"), "--at", "2,1", "-o", at("o.png")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const fixtures::Png png = fixtures::readPng(dir.path() / "o.png");
    ASSERT_EQ(png.width, 6);
    ASSERT_EQ(png.height, 3);
    // At (2,1) the sprite's 0 lets the 3 through. At (2,2) its 5 falls on that same column of 3
    // and must stay 5, where OR without the mask would give 7.
    const std::vector<std::uint8_t> expected{10, 10, 3, 10, 10, 10,  //
                                             10, 10, 3, 5, 12, 10,   //
                                             10, 10, 5, 10, 10, 10};
    EXPECT_EQ(png.indices, expected);
}

// A background of one colour in a table of its own, of 1, 2 or 8 bits, as
// ImageMagick and netpbm write it: drawn in its colour, the register of the
// palette that holds it, whatever index its own table gives it.
TEST_F(Render, ABackgroundOfAnyDepthKeepsItsColour)
{
    // The shell returns a status other than 0 when either tool is missing, and the test is then
    // skipped rather than failed.
    if (std::system("command -v convert >/dev/null && command -v ppmtobmp >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick or netpbm missing";
    convert("IMAGE", fixtures::stripes(4, 3));
    // Standard colour 13, #FF55FF; 2 bits for ImageMagick needs three colours, in the corner.
    const std::string magenta = "xc:'#FF55FF'", corner = " -fill '#5555FF' -draw 'point 55,47' -fill '#55FF55' -draw 'point 54,47'";
    // Five files of the same magenta, each written with another depth or format. A failed command
    // stops the test and shows its own text, since ppmtobmp's messages are discarded.
    for (const std::string& made : {"convert -size 56x48 " + magenta + " PNG:" + at("UN.PNG"),
                                    "convert -size 56x48 " + magenta + corner + " PNG:" + at("DEUX.PNG"),
                                    "convert -size 56x48 " + magenta + " PNG8:" + at("HUIT.PNG"),
                                    "convert -size 56x48 " + magenta + " ppm:- | ppmtobmp -bpp 1 > " + at("UN.BMP") + " 2>/dev/null",
                                    "convert -size 56x48 " + magenta + " ppm:- | ppmtobmp -bpp 8 > " + at("HUIT.BMP") + " 2>/dev/null"})
        ASSERT_EQ(std::system(made.c_str()), 0) << made;
    for (const char* background : {"UN.PNG", "DEUX.PNG", "HUIT.PNG", "UN.BMP", "HUIT.BMP"}) {
        SCOPED_TRACE(background);
        const auto drawn = command(dir.path(), {"render", at("IMAGE.spt"), "--over", at(background), "--mask", at("IMAGE.msk"),
                                                "--at", "10,10", "-o", at("O.png")});
        ASSERT_EQ(drawn.status, 0) << drawn.errors;
        // The three points avoid the sprite, which covers (10,10) to (13,12), and the two corner
        // pixels that DEUX.PNG has in other colours. The comparison goes through the palette of
        // the result, so it is the colour that counts and not the number of the register.
        const fixtures::Png png = fixtures::readPng(at("O.png"));
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{30, 40}, std::pair{53, 47}})
            EXPECT_EQ(png.palette.at(png.at(x, y)), (fixtures::Rgb8{255, 85, 255})) << x << "," << y;
    }
}

TEST_F(Render, TheBackgroundMayBeAsLargeAsTheScreenAndNoLarger)
{
    convert("A", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "ECRAN.BMP", fixtures::stripes(640, 480));
    fixtures::writeBitmap(dir.path() / "LARGE.BMP", fixtures::stripes(641, 480));
    // The 4x4 sprite ends exactly at the corner, 636 + 4 = 640 and 476 + 4 = 480, so the largest
    // background and the last valid position are tested together.
    const auto drawn = command(dir.path(), {"render", at("A.spt"), "--over", at("ECRAN.BMP"), "--mask", at("A.msk"),
                                            "--at", "636,476", "-o", at("r.png")});
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    const fixtures::Png png = fixtures::readPng(dir.path() / "r.png");
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 480);
    // One column more than the screen is enough for a refusal, and the message must give the size
    // that was read.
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
    convert("B", fixtures::stripes(5, 4));
    // Two bytes, too few for a sprite, so that the refusal must come from the length of the file.
    tools::writeFile(dir.path() / "COURT.spt", {1, 0});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case breaks one rule while the rest of its command stays valid. With the 4-pixel sprite
    // at 7, the right edge would be 7 + 4 = 11 on a background of 10; -1 checks the other side.
    const Case cases[] = {
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("B.msk")}, "n'a pas la taille du sprite"},
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("A.msk"), "--at", "7,0"}, "dépasse le fond de 10x10"},
        {{"render", at("A.spt"), "--over", at("FOND.BMP"), "--mask", at("A.msk"), "--at", "0,-1"}, "dépasse le fond"},
        {{"render", at("A.spt"), "--over", at("A.spt"), "--mask", at("A.msk")},
         "A.spt : ce n'est pas une image (BMP, PNG, GIF ou Aseprite) mais un sprite"},
        {{"render", at("COURT.spt")}, "2 octet(s) : trop court pour un sprite"},
        {{"render", at("ABSENT.spt")}, "fichier introuvable"},
    };
    // All cases write to the same r.png and none may create it, so a file left by one refusal
    // would be noticed at once. The arguments are copied because the cases are const.
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"-o", at("r.png")});
        const auto result = command(dir.path(), args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.png"));
    }
    const auto before = layout::readBytes(dir.path() / "A.spt");
    // The "." makes the output path differ as text from the input path while naming the same file,
    // so comparing the two strings would not be enough to refuse it. The bytes read beforehand
    // show that the sprite was left as it was.
    const auto overwrite = command(dir.path(), {"render", at("A.spt"), "-o", (dir.path() / "." / "A.spt").string()});
    EXPECT_EQ(overwrite.status, 1);
    EXPECT_NE(overwrite.errors.find("est un des fichiers lus"), std::string::npos) << overwrite.errors;
    EXPECT_EQ(layout::readBytes(dir.path() / "A.spt"), before);
}

// Returns what a shell command prints on its standard output, joined from pieces of up to 255
// characters. It gives an empty string when the pipe cannot be opened and does not report the exit
// status, so callers compare the text. In the Dither test, run means the fixture's own method,
// whose result has a status.
std::string run(const std::string& line)
{
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// The colour of the PNG `file` at (x, y), through its own table.
fixtures::Rgb8 colourAt(const fixtures::Png& png, int x, int y) { return png.palette.at(png.at(x, y)); }

// Takes a register from 0 to 15 and widens its 6-bit levels to the 8-bit components found in a
// PNG's table.
fixtures::Rgb8 vgaColour(int r)
{
    const rt::Rgb6 c = rt::standardPalette()[r];
    return {rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b)};
}

TEST_F(Animation, RenderAnimateWritesTheFramesAsTheGameDrawsThem)
{
    // Writes the MARCHE.spt that two of the three renderings below start from; the first one reads
    // a GIF directly.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    struct Rendered {
        std::vector<std::string> args;
        std::string delays;
    };
    // GIF delays are in hundredths of a second, so --delay 70, in milliseconds, is read back as 7
    // on each frame. Without the option the frames keep their own 10, 20, 30 and 40, also when a
    // sprite file is rendered.
    for (const Rendered& r : {Rendered{{"render", "--animate", at("OPTIM.GIF"), "--scale", "2"}, "10 20 30 40 "},
                              Rendered{{"render", "--animate", at("MARCHE.spt"), "--scale", "2"}, "10 20 30 40 "},
                              Rendered{{"render", "--animate", at("MARCHE.spt"), "--scale", "2", "--delay", "70"}, "7 7 7 7 "}}) {
        SCOPED_TRACE(r.args[2] + " " + r.delays);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"-o", at("A.gif")});
        const auto result = command(dir.path(), args);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(run("identify -format '%T ' " + at("A.gif")), r.delays);
        // A GIF frame may hold just the part that changed; -coalesce rebuilds whole pictures,
        // written as C-0.png, C-1.png and so on. The next rendering overwrites them.
        ASSERT_EQ(std::system(("cd " + dir.path().string() + " && convert A.gif -coalesce PNG8:C-%d.png").c_str()), 0);
        for (int k = 0; k < kFrames; ++k) {
            const fixtures::Png png = fixtures::readPng(dir.path() / ("C-" + std::to_string(k) + ".png"));
            ASSERT_EQ(png.width, 2 * kWidth);
            ASSERT_EQ(png.height, 2 * kHeight);
            // drawn() is negative where a frame is transparent; with no background, max turns that
            // into register 0. Colours are compared rather than indices, because ImageMagick may
            // order the table of its PNG differently.
            for (int y = 0; y < png.height; ++y)
                for (int x = 0; x < png.width; ++x)
                    ASSERT_EQ(colourAt(png, x, y), vgaColour(std::max(drawn(x / 2, y / 2, k), 0)))
                        << k << ": " << x << "," << y;
        }
    }
}

// A sprite's durations come from the picture beside it whatever its colours.
TEST_F(OffPalette, RenderAnimateGivesASpriteTheDurationsOfItsPicture)
{
    for (const char* sprite : {"HORS.spt", "HORSA.spt"}) {
        SCOPED_TRACE(sprite);
        // Both sprites write the same A.gif, so the status is asserted first: after a failure, the
        // delays read below would be those of the previous round.
        const auto result = command(dir.path(), {"render", "--animate", at(sprite), "-o", at("A.gif")});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(run("identify -format '%T ' " + at("A.gif")), "10 25 50 7 ");
    }
}

// What --animate reads besides its file, the mask and the picture beside a
// sprite file, is no place for its GIF.
TEST_F(Animation, RenderAnimateWritesOverNoFileItReads)
{
    // Creates the sprite and the mask; with the GIF they came from, these are the three files that
    // the loop names as output in turn.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    for (const char* read : {"MARCHE.msk", "MARCHE.GIF", "MARCHE.spt"}) {
        const Bytes before = layout::readBytes(dir.path() / read);
        const auto result = command(dir.path(), {"render", "--animate", at("MARCHE.spt"), "-o", at(read)});
        EXPECT_EQ(result.status, 1) << read;
        // The whole error text is compared, so any additional message fails the test as well.
        EXPECT_EQ(result.errors, "sprite12 render : " + at(read) + " est un des fichiers lus : l'image irait dessus\n");
        EXPECT_EQ(layout::readBytes(dir.path() / read), before) << read;
    }
}

TEST_F(Animation, RenderAnimateDrawsOverTheBackgroundThroughTheMask)
{
    fixtures::writeBitmap(dir.path() / "FOND.BMP", fixtures::stripes(16, 12));
    // The GIF is rendered directly and no --mask is given: the transparency has to come from the
    // picture itself.
    const auto result = command(dir.path(), {"render", "--animate", at("MARCHE.GIF"), "--over", at("FOND.BMP"), "--at",
                                             "3,2", "-o", at("A.gif")});
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(std::system(("cd " + dir.path().string() + " && convert A.gif -coalesce PNG8:C-%d.png").c_str()), 0);
    const fixtures::Picture background = fixtures::stripes(16, 12);
    for (int k = 0; k < kFrames; ++k) {
        const fixtures::Png png = fixtures::readPng(dir.path() / ("C-" + std::to_string(k) + ".png"));
        ASSERT_EQ(png.width, 16);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool onSprite = x >= 3 && x < 3 + kWidth && y >= 2 && y < 2 + kHeight;
                // Outside the sprite, -1 stands for the same thing as a transparent pixel, and
                // both show the background. A pixel drawn in register 0 is not negative and must
                // cover it. For example (3,2) is the sprite's own (0,0).
                const int sprite = onSprite ? drawn(x - 3, y - 2, k) : -1;
                ASSERT_EQ(colourAt(png, x, y), vgaColour(sprite >= 0 ? sprite : background.at(x, y)))
                    << k << ": " << x << "," << y;
            }
    }
}

// render --over --dither draws the background as convert --dither maps it.
TEST_F(Dither, RenderDithersTheBackgroundAsConvertDoes)
{
    if (!outside::haveImageMagick()) GTEST_SKIP() << "ImageMagick missing";
    const auto pixels = ramp(128, 16, -3);
    // writeWith reports its failures through fatal assertions, which end that function alone; this
    // macro ends the test too.
    ASSERT_NO_FATAL_FAILURE(outside::writeWith("convert {in} PNG24:{out}", at("FOND.PNG"), 128, 16, pixels));
    // A single pixel of colour 15 is there because --over is used with a sprite and its mask.
    // Placed at (127,15), the last corner, it hides one pixel of the 2048 and leaves the rest to
    // compare.
    tools::writeFile(at("POINT.BMP"), tools::bmp4(1, 1, {15}, tools::vgaPalette()));
    ASSERT_EQ(run({"convert", "--mask", at("POINT.BMP").string()}).status, 0);
    for (const char* dither : {"ordered", "diffusion"}) {
        SCOPED_TRACE(dither);
        const auto out = dir.path() / "vue.png";
        const auto drawn = run({"render", at("POINT.spt").string(), "--over", at("FOND.PNG").string(), "--mask",
                                at("POINT.msk").string(), "--at", "127,15", "--dither", dither, "--transparent-colour",
                                "#FF00FF", "-o", out.string()});
        ASSERT_EQ(drawn.status, 0) << drawn.errors;
        // Converts the same picture with the same dither and transparent colour, replacing the
        // FOND.spt of the previous round; it must therefore run before the sprite is read below.
        ASSERT_EQ(run({"convert", "--palette", at("PAL.BMP").string(), "--transparent-colour", "#FF00FF", "--dither", dither,
                       at("FOND.PNG").string()}).status, 0);
        const Bytes sprite = layout::readBytes(at("FOND.spt"));
        const auto png = fixtures::readPng(out);
        // Indices are compared directly, as both results number the game's registers. The one
        // exception is the corner, where the sprite's 15 covers the background.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(png.at(x, y), x == 127 && y == 15 ? 15 : layout::arrayPixel(sprite, x, y)) << x << "," << y;
    }
}

}  // namespace
