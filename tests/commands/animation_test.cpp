// Pictures with frames through the commands: GIFs written by ImageMagick (and
// optimised by gifsicle) and Aseprite files written by the test's writer of
// the format, converted as sheets of their frames; --trim and the offset info
// gives, durations and tags for the game, --tag, --layer and --hide,
// render --animate read back by ImageMagick, and the preview stepped with keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "aseprite_writer.h"
#include "basic/identifiers.h"
#include "basic/loader.h"
#include "commands/preview.h"
#include "control/run.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "quickbasic_listing.h"
#include "hosts/dumps.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"

namespace {

using fixtures::command;
using Bytes = std::vector<std::uint8_t>;

// The sizes leave a clear margin to trim: over the four frames the body spans x 1-6 and the ground
// ends at x 6, so columns 0 and 7-9 and rows 0-1 are clear in all of them.
constexpr int kWidth = 10, kHeight = 8, kFrames = 4;
// The body's register in each frame, and the ground's.
constexpr int kBodies[kFrames] = {4, 2, 1, 14};
// Both this and the bodies' registers are above 0, because a clear pixel is stored as 0 in a
// sprite's array. The four bodies also differ from one another, so frames out of order fail on
// colour as well as on place.
constexpr int kGround = 8;

// The register of frame k at (x, y) in the standard colours, or -1 where it
// is clear: a 3x4 body that moves one pixel a frame over ground that stays,
// the body or the ground alone when the other is left out.
int drawn(int x, int y, int k, bool body = true, bool ground = true)
{
    // Frame 0 has its body at x 1-3 and frame 3 at x 4-6. The body ends on row 5 and the ground is
    // on row 7, so the two tests can't both hold for a pixel and their order is free.
    if (body && x >= 1 + k && x < 4 + k && y >= 2 && y < 6) return kBodies[k];
    if (ground && y == 7 && x >= 2 && x <= 6 && x % 2 == 0) return kGround;
    return -1;
}

// The shell looks the tool up and its output is thrown away: only the exit status counts, 0 when
// the tool is found.
bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Gives what the command writes to its standard output, or an empty string if it can't be started.
// The command's own exit status is dropped, so a caller has to judge by the text.
std::string run(const std::string& line)
{
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        // A line longer than 255 characters comes in several pieces, which the appending joins
        // again.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// Each test gets its own folder holding the same four frames twice: MARCHE.GIF with whole frames
// and OPTIM.GIF rewritten by gifsicle. Tests may convert and overwrite freely there, as nothing is
// shared between them.
class Animation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test's body from running, so a machine without these
        // tools reports skipped tests and no failures.
        if (!have("convert") || !have("gifsicle") || !have("identify"))
            GTEST_SKIP() << "ImageMagick and gifsicle are needed";
        harness::writeStandardFolder(dir.path());
        const rt::Palette vga = rt::standardPalette();
        std::string frames;
        for (int k = 0; k < kFrames; ++k) {
            std::vector<outside::Rgba8> pixels;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // A clear pixel is written with alpha 0. The others are opaque and use the
                    // exact 8-bit form of a standard register, so that a converter can find the
                    // register again.
                    const int r = drawn(x, y, k);
                    if (r < 0) pixels.push_back({0, 0, 0, 0});
                    else pixels.push_back({rt::to8bit(vga[r].r), rt::to8bit(vga[r].g), rt::to8bit(vga[r].b), 255});
                }
            const auto frame = dir.path() / ("f" + std::to_string(k) + ".png");
            outside::writeWith("convert {in} PNG32:{out}", frame, kWidth, kHeight, pixels);
            // ImageMagick counts delays in hundredths of a second and applies one to the images
            // read after it, so each goes before its file: frame 0 gets 10 (100 ms) and frame 3
            // gets 40 (400 ms).
            frames += " -delay " + std::to_string(10 * (k + 1)) + " " + frame.string();
        }
        // Background disposal wipes a frame before the next is shown. Without it the body's left
        // column would stay behind at each step, since the next frame is clear there. The setting
        // has to stand before the frames it applies to.
        ASSERT_EQ(std::system(("convert -dispose Background" + frames + " -loop 0 " + at("MARCHE.GIF")).c_str()), 0);
        // Optimising changes how the frames are stored, not what they show, so both files are held
        // to the same `drawn`. A failed assertion here stops the test before its body.
        ASSERT_EQ(std::system(("gifsicle -O3 " + at("MARCHE.GIF") + " -o " + at("OPTIM.GIF")).c_str()), 0);
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    harness::TempDir dir;
};

// Frame k of the arrays back to back in `file`, of `width` x `height` each.
Bytes frameOf(const Bytes& file, int width, int height, int k)
{
    // The arrays are of equal length with no gap, so frame k starts at k * bytes. The file must
    // hold at least k + 1 arrays, or the iterators would run past its end: callers assert the size
    // first.
    const long bytes = layout::arrayBytes(width, height);
    return Bytes(file.begin() + k * bytes, file.begin() + (k + 1) * bytes);
}

// `stem`.spt and `stem`.msk in `folder`: `count` whole arrays of the canvas's
// size, frames `first`... as `drawn` draws them with the layers given.
void expectSheet(const std::filesystem::path& folder, const std::string& stem, int count, int first = 0,
                 bool body = true, bool ground = true)
{
    const Bytes sprite = layout::readBytes(folder / (stem + ".spt"));
    const Bytes mask = layout::readBytes(folder / (stem + ".msk"));
    // The exact size shows that no frame is missing or extra, and makes the slices below valid. It
    // must stay a fatal assertion and stay ahead of the loop.
    ASSERT_EQ(static_cast<long>(sprite.size()), count * layout::arrayBytes(kWidth, kHeight));
    ASSERT_EQ(mask.size(), sprite.size());
    for (int k = 0; k < count; ++k) {
        const Bytes s = frameOf(sprite, kWidth, kHeight, k), m = frameOf(mask, kWidth, kHeight, k);
        // The first two words of an array are its width and height. Checking them catches arrays
        // of the right length but the wrong shape, before pixels are compared.
        ASSERT_EQ(layout::word(s, 0), kWidth);
        ASSERT_EQ(layout::word(s, 1), kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // `first` shifts only the expected picture: with first = 2, array 0 of the file is
                // compared with frame 2 as drawn.
                const int want = drawn(x, y, first + k, body, ground);
                // A clear pixel is 0 in the sprite and 15 in the mask, a drawn one its register
                // and 0. Over a background of 7, a clear pixel gives (7 AND 15) OR 0 = 7, and a
                // body of 4 gives (7 AND 0) OR 4 = 4.
                ASSERT_EQ(layout::arrayPixel(s, x, y), std::max(want, 0)) << k << ": " << x << "," << y;
                ASSERT_EQ(layout::arrayPixel(m, x, y), want < 0 ? 15 : 0) << k << ": " << x << "," << y;
            }
    }
}

TEST_F(Animation, ConvertsEveryFrameAsASheetCutByGrid)
{
    for (const char* gif : {"MARCHE.GIF", "OPTIM.GIF"}) {
        SCOPED_TRACE(gif);
        const auto result = command(dir.path(), {"convert", "--mask", at(gif)});
        ASSERT_EQ(result.status, 0) << result.errors;
        // An ASSERT inside expectSheet returns from that function alone. This wrapper is what ends
        // the test too, instead of going on with the next GIF.
        ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), std::filesystem::path(gif).stem().string(), kFrames));
    }
}

TEST_F(Animation, TrimKeepsTheRectangleInfoNames)
{
    const auto info = command(dir.path(), {"info", at("MARCHE.GIF")});
    ASSERT_EQ(info.status, 0) << info.errors;
    // The bodies cover x 1-6 and y 2-5, the ground x 2-6 on row 7.
    EXPECT_NE(info.out.find("rognage            : 6x6 en (1, 2) avec --trim"), std::string::npos) << info.out;
    // The newline closing each entry matters: it shows that nothing follows the duration, where a
    // tagged frame would have its tag's name.
    for (const char* line : {"images             : 4\n", "image 0            : 100 ms\n", "image 3            : 400 ms\n",
                             "format             : GIF89a\n", "taille             : 10x8 (chaque image)\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;

    // One rectangle serves all the frames: the union of what they cover, x 1-6 and y 2-7, which is
    // 6x6 at (1, 2). Cutting each frame to its own body would lose the one-pixel steps between
    // them.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--trim", at("OPTIM.GIF")}).status, 0);
    // The game learns where the trimmed frames go.
    const auto basic = command(dir.path(), {"info", "--basic", at("OPTIM.spt")});
    // Dx and Dy are the rectangle's corner on the canvas: adding them to the canvas's position
    // puts the trimmed frames back where the whole ones would be.
    EXPECT_NE(basic.out.find("\nCONST OptimDx = 1, OptimDy = 2\n"), std::string::npos) << basic.out;
    const Bytes sprite = layout::readBytes(dir.path() / "OPTIM.spt");
    ASSERT_EQ(static_cast<long>(sprite.size()), kFrames * layout::arrayBytes(6, 6));
    for (int k = 0; k < kFrames; ++k) {
        // Pixel (x, y) of a trimmed array is (x + 1, y + 2) of the canvas, hence the shift given
        // to `drawn`. In frame 0, pixel (0, 0) is canvas (1, 2), the body's corner, register 4.
        const Bytes s = frameOf(sprite, 6, 6, k);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(layout::arrayPixel(s, x, y), std::max(drawn(x + 1, y + 2, k), 0)) << k << ": " << x << "," << y;
    }
}

TEST_F(Animation, RefusesWhatAGifCannotGive)
{
    // Each case pairs the options with the full reason expected. The 5x4 grid would divide the
    // 10x8 canvas evenly, so its refusal comes from the file having frames already and not from a
    // size that doesn't fit.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--tag", "marche"}, "pas d'étiquette « marche » : ce fichier n'en a pas"},
        {{"--layer", "corps"}, "--layer et --hide vont avec les calques d'un fichier Aseprite"},
        {{"--grid", "5x4"}, "--grid découpe une planche, et ce fichier a déjà ses 4 images"},
    };
    for (const auto& [options, reason] : cases) {
        std::vector<std::string> args{"convert"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(at("MARCHE.GIF"));
        const auto result = command(dir.path(), args);
        EXPECT_EQ(result.status, 1);
        // Equality, not a search: the refusal must be this one line and nothing else on the error
        // output.
        EXPECT_EQ(result.errors, "sprite12 convert : " + at("MARCHE.GIF") + " : " + reason + "\n");
        // No sprite file may be left by a refused conversion. The check holds for each case in
        // turn because SetUp makes no MARCHE.spt and no case here converts.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "MARCHE.spt"));
    }
}

TEST_F(Animation, BasicGivesTheDurationsInTimerTicksAndMs)
{
    // The conversion leaves MARCHE.spt next to MARCHE.GIF, which the second file of the loop
    // depends on.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    // From the picture, and from its sprite with the picture beside it.
    for (const char* file : {"MARCHE.GIF", "MARCHE.spt"}) {
        SCOPED_TRACE(file);
        const auto basic = command(dir.path(), {"info", "--basic", at(file)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        // A tick of BASIC's TIMER is about 1/18.2 s, so 100, 200, 300 and 400 ms are 1.82, 3.64,
        // 5.46 and 7.28 ticks, rounded to 2, 4, 5 and 7. The listing reads the ticks first and the
        // milliseconds next, so the two DATA lines must come in that order.
        for (const char* line : {"DIM MarcheTops(0 TO 3) AS INTEGER, MarcheMs(0 TO 3) AS INTEGER\n",
                                 "RESTORE MarcheDurees\n", "FOR i% = 0 TO 3: READ MarcheTops(i%): NEXT i%\n",
                                 "FOR i% = 0 TO 3: READ MarcheMs(i%): NEXT i%\n", "MarcheDurees:\nDATA 2,4,5,7\n"
                                 "DATA 100,200,300,400\n"})
            EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;
        // No CONST at all also means no Dx and Dy: this conversion was made without --trim.
        EXPECT_EQ(basic.out.find("CONST"), std::string::npos) << "a GIF has no tags";
    }
}

// A sheet has frames and no durations: each takes 100 ms.
TEST_F(Animation, BasicGivesASheetItsFramesAt100Ms)
{
    // An opaque 20x8 picture, which the 10x8 grid below cuts into two frames; hence two values in
    // each DATA line.
    std::vector<outside::Rgba8> pixels(20 * 8, {170, 0, 0, 255});
    outside::writeWith("convert {in} PNG24:{out}", dir.path() / "PLANCHE.PNG", 20, 8, pixels);
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--grid", "10x8", at("PLANCHE.PNG")}).status, 0);
    const auto basic = command(dir.path(), {"info", "--basic", at("PLANCHE.spt")});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    EXPECT_NE(basic.out.find("' La duree de chaque image (100 ms, a changer)"), std::string::npos) << basic.out;
    EXPECT_NE(basic.out.find("PlancheDurees:\nDATA 2,2\nDATA 100,100\n"), std::string::npos) << basic.out;
}

// The tags' constants named as info names them: each tag's stem given once
// in the listing, beside the pair's.
TEST(BasicLoader, NamesEachTagsFirstAndLastFrame)
{
    // The pair is filled in by hand and no file is read, so this test needs neither the fixture's
    // folder nor the outside tools.
    basic::SpritePair pair;
    pair.sprite = "HEROS.spt", pair.mask = "HEROS.msk";
    pair.width = 16, pair.height = 16, pair.words = 130, pair.frames = 8;
    using Direction = formats::Tag::Direction;
    pair.times.picture = "HEROS.aseprite";
    // One duration for each of the eight frames. In ticks 150 ms is 2.73 and 250 ms is 4.55, which
    // gives the 3s and the 5 of the expected DATA.
    pair.times.durationsMs = {100, 100, 100, 100, 150, 150, 150, 250};
    pair.times.given = true;
    // Names that BASIC can't take as they are: "Jump!" holds a type suffix, "WALK" is the same
    // name as "walk" since BASIC ignores case, and "3d" begins with a digit. They become Jump,
    // Walk2 and S3d. The last tag also covers a single frame, so its First and Last are equal.
    pair.times.tags = {{"walk", 0, 3, Direction::forward, 0}, {"Jump!", 4, 7, Direction::pingPong, 0},
                       {"WALK", 2, 3, Direction::reverse, 0}, {"3d", 7, 7, Direction::forward, 0}};
    pair.times.pictureFrames = 8;
    // `names` remembers the stems it has given out, so the order of the calls decides who gets the
    // number: the pair first, then the tags as listed. That is why the later "WALK" is Walk2 and
    // the earlier "walk" keeps the plain name.
    basic::BasicNames names;
    pair.stem = names.pairStem(pair.sprite);
    for (const auto& tag : pair.times.tags)
        pair.times.tagStems.push_back(names.stem(tag.name, {basic::kFirstSuffix, basic::kLastSuffix}));
    const std::string basic = basic::basicLoader({}, {pair});
    for (const char* line : {"CONST WalkFirst = 0, WalkLast = 3 ' en avant\n",
                             "CONST JumpFirst = 4, JumpLast = 7 ' aller-retour\n",
                             "CONST Walk2First = 2, Walk2Last = 3 ' a rebours\n",
                             "CONST S3dFirst = 7, S3dLast = 7 ' en avant\n", "DATA 2,2,2,2,3,3,3,5\n",
                             "DATA 100,100,100,100,150,150,150,250\n"})
        EXPECT_NE(basic.find(line), std::string::npos) << line << basic;

    // A sprite of fewer frames than the picture beside it (convert --tag) keeps neither.
    pair.frames = 4;
    // Only the sprite's count has changed: `times` still speaks of 8 frames. Tags 4-7 would point
    // past a sprite of 4, so the listing gives a remark in place of the constants and durations.
    const std::string tagged = basic::basicLoader({}, {pair});
    EXPECT_EQ(tagged.find("CONST"), std::string::npos) << tagged;
    EXPECT_NE(tagged.find("' HEROS.aseprite a 8 images et HEROS.spt 4 : ni ses etiquettes ni ses durees ne vont au sprite\n"),
              std::string::npos)
        << tagged;
}

// The colour of the PNG `file` at (x, y), through its own table.
fixtures::Rgb8 colourAt(const fixtures::Png& png, int x, int y) { return png.palette.at(png.at(x, y)); }

// Goes through the same `to8bit` as the pictures the tests write, so colours can be compared for
// equality with no tolerance.
fixtures::Rgb8 vgaColour(int r)
{
    const rt::Rgb6 c = rt::standardPalette()[r];
    return {rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b)};
}

TEST_F(Animation, RenderAnimateWritesTheFramesAsTheGameDrawsThem)
{
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    // `delays` is what identify prints for the GIF: hundredths of a second, each followed by a
    // space, the last one too.
    struct Rendered {
        std::vector<std::string> args;
        std::string delays;
    };
    // The sprite file holds no durations of its own in its arrays, and its second case shows them
    // coming from the GIF beside it. In the third, --delay 70 replaces all four: 70 ms is 7
    // hundredths.
    for (const Rendered& r : {Rendered{{"render", "--animate", at("OPTIM.GIF"), "--scale", "2"}, "10 20 30 40 "},
                              Rendered{{"render", "--animate", at("MARCHE.spt"), "--scale", "2"}, "10 20 30 40 "},
                              Rendered{{"render", "--animate", at("MARCHE.spt"), "--scale", "2", "--delay", "70"}, "7 7 7 7 "}}) {
        SCOPED_TRACE(r.args[2] + " " + r.delays);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"-o", at("A.gif")});
        const auto result = command(dir.path(), args);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(run("identify -format '%T ' " + at("A.gif")), r.delays);
        // A GIF frame may store just the part that changes, so -coalesce rebuilds each as a full
        // picture. PNG8 keeps a colour table, which `colourAt` looks colours up in, and %d numbers
        // the files C-0.png to C-3.png.
        ASSERT_EQ(std::system(("cd " + dir.path().string() + " && convert A.gif -coalesce PNG8:C-%d.png").c_str()), 0);
        for (int k = 0; k < kFrames; ++k) {
            const fixtures::Png png = fixtures::readPng(dir.path() / ("C-" + std::to_string(k) + ".png"));
            ASSERT_EQ(png.width, 2 * kWidth);
            ASSERT_EQ(png.height, 2 * kHeight);
            // At scale 2 each canvas pixel is a 2x2 block, so dividing by 2 finds it: output (2,
            // 4) to (3, 5) all stand for canvas (1, 2). With no background given, clear pixels
            // show register 0.
            for (int y = 0; y < png.height; ++y)
                for (int x = 0; x < png.width; ++x)
                    ASSERT_EQ(colourAt(png, x, y), vgaColour(std::max(drawn(x / 2, y / 2, k), 0)))
                        << k << ": " << x << "," << y;
        }
    }
}

// What --animate reads besides its file, the mask and the picture beside a
// sprite file, is no place for its GIF.
TEST_F(Animation, RenderAnimateWritesOverNoFileItReads)
{
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    for (const char* read : {"MARCHE.msk", "MARCHE.GIF", "MARCHE.spt"}) {
        // The bytes are kept before the command so that the test sees more than the message: a
        // file refused as output must also be left unchanged. All three cases can then share the
        // one conversion above.
        const Bytes before = layout::readBytes(dir.path() / read);
        const auto result = command(dir.path(), {"render", "--animate", at("MARCHE.spt"), "-o", at(read)});
        EXPECT_EQ(result.status, 1) << read;
        EXPECT_EQ(result.errors, "sprite12 render : " + at(read) + " est un des fichiers lus : l'image irait dessus\n");
        EXPECT_EQ(layout::readBytes(dir.path() / read), before) << read;
    }
}

TEST_F(Animation, RenderAnimateDrawsOverTheBackgroundThroughTheMask)
{
    fixtures::writeBitmap(dir.path() / "FOND.BMP", fixtures::stripes(16, 12));
    const auto result = command(dir.path(), {"render", "--animate", at("MARCHE.GIF"), "--over", at("FOND.BMP"), "--at",
                                             "3,2", "-o", at("A.gif")});
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(std::system(("cd " + dir.path().string() + " && convert A.gif -coalesce PNG8:C-%d.png").c_str()), 0);
    const fixtures::Picture background = fixtures::stripes(16, 12);
    for (int k = 0; k < kFrames; ++k) {
        const fixtures::Png png = fixtures::readPng(dir.path() / ("C-" + std::to_string(k) + ".png"));
        // The frames take the background's size, 16x12, and not the sprite's 10x8.
        ASSERT_EQ(png.width, 16);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // Placed at (3, 2), the sprite covers x 3-12 and y 2-9. The background must show
                // in two cases, outside that rectangle and at the sprite's clear pixels inside it,
                // and both give -1 here. In frame 0, output (4, 4) is sprite (1, 2), register 4.
                const bool onSprite = x >= 3 && x < 3 + kWidth && y >= 2 && y < 2 + kHeight;
                const int sprite = onSprite ? drawn(x - 3, y - 2, k) : -1;
                ASSERT_EQ(colourAt(png, x, y), vgaColour(sprite >= 0 ? sprite : background.at(x, y)))
                    << k << ": " << x << "," << y;
            }
    }
}

// The preview on the headless machine: no time passes, so only the keys move it.
struct Previewed {
    // Stays at -1 when the file is refused before anything runs; `errors` then holds the refusal.
    int status = -1;
    std::string errors;
    rt::Screen screen;
    std::string status30;
};

Previewed preview(const std::filesystem::path& base, const std::filesystem::path& file, const std::string& keys)
{
    Previewed seen;
    commands::Preview loaded;
    // A value returned here is a refusal, and the machine is then not started. Otherwise `loaded`
    // is filled and ready to play.
    if (const auto refusal = commands::loadPreview({file, {}, {}, false, {}}, base, loaded)) {
        seen.errors = *refusal;
        return seen;
    }
    // The host is declared before the machine built on it, so it also outlives it. The script is
    // its only source of keys, and one that should end cleanly has to finish with {Esc}.
    rt::HeadlessHost host(rt::parseKeyScript(keys));
    rt::Machine machine(host, base);
    std::ostringstream errors;
    seen.status = runOnMachine(machine, {}, errors, [&] { commands::playPreview(machine, loaded); });
    seen.errors = errors.str();
    // The screen and the status row are read after the run, so they show the last state the keys
    // led to.
    seen.screen = machine.screen();
    seen.status30 = rt::dumpRow(machine.text(), 30);
    return seen;
}

TEST_F(Animation, PreviewStepsThroughTheFramesWithTheKeys)
{
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    struct Stepped {
        std::string keys;
        int frame;
        std::string status;
    };
    // An arrow key also pauses, and stepping wraps: Left from frame 0 gives 3, and five Rights
    // would give 5 mod 4 = 1 before Home goes back to 0. Each + doubles the speed, so two give x4,
    // and - halves it. In the last case the space ends the pause that Right began, so the status
    // has no "en pause".
    for (const Stepped& s : {Stepped{"{Right}{Right}{Esc}", 2, "Image 2 (de 0 à 3) : 300 ms   vitesse x1   en pause"},
                             Stepped{"{Esc}", 0, "Image 0 (de 0 à 3) : 100 ms   vitesse x1"},
                             Stepped{"{Left}{Esc}", 3, "Image 3 (de 0 à 3) : 400 ms   vitesse x1   en pause"},
                             Stepped{"{Right*5}{Home}++{Esc}", 0, "Image 0 (de 0 à 3) : 100 ms   vitesse x4   en pause"},
                             Stepped{"{Right} -{Esc}", 1, "Image 1 (de 0 à 3) : 200 ms   vitesse x1/2"}}) {
        for (const char* file : {"MARCHE.GIF", "MARCHE.spt"}) {
            SCOPED_TRACE(s.keys + " on " + file);
            const Previewed seen = preview(dir.path(), dir.path() / file, s.keys);
            ASSERT_EQ(seen.status, 0) << seen.errors;
            EXPECT_EQ(seen.status30, s.status);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(seen.screen.at(x, y), std::max(drawn(x, y, s.frame), 0)) << x << "," << y;
            // The first pixel to the right of the picture: it is drawn once, at the top left and
            // unscaled, with nothing beside it.
            EXPECT_EQ(seen.screen.at(kWidth, 0), 0);
        }
    }
    // A script that runs out while the preview waits: the run's usual status 3.
    EXPECT_EQ(preview(dir.path(), dir.path() / "MARCHE.GIF", "{Right}").status, 3);
}

// The same frames as an Aseprite file: "sol" (the ground) and "corps" (the
// body), each frame lasting 100 ms more than the one before, tags "marche"
// 0-1 forward and "saut" 2-3 ping-pong. RGBA, or indexed in the standard
// colours with index 0 transparent.
std::string asepriteWalk(bool indexed)
{
    asefile::Sprite s;
    s.width = kWidth, s.height = kHeight;
    const rt::Palette vga = rt::standardPalette();
    const auto colour = [&](int r) -> asefile::Colour {
        if (r < 0) return {0, 0, 0, 0};
        return {rt::to8bit(vga[r].r), rt::to8bit(vga[r].g), rt::to8bit(vga[r].b), 255};
    };
    // The palette is in register order, so an index equals its register. Index 0 can stand for
    // clear without hiding anything, because `drawn` gives no register 0.
    if (indexed) {
        s.depth = asefile::Depth::indexed;
        for (int r = 0; r < 16; ++r) s.palette.push_back(colour(r));
    }
    // A cel at (left, top) of what `drawn` gives there.
    const auto cel = [&](int layer, int left, int top, int width, int height, int k) {
        // Each cel asks `drawn` for its own layer alone, 0 for the ground and 1 for the body, and
        // moves from the cel's coordinates to the canvas's. Captures are by value, so the function
        // doesn't depend on the locals of this call.
        const auto at = [=](int x, int y) { return drawn(left + x, top + y, k, layer == 1, layer == 0); };
        return asefile::Cel{.layer = layer, .x = left, .y = top,
                            .image = indexed ? asefile::indexed(width, height, [=](int x, int y) { return std::max(at(x, y), 0); })
                                             : asefile::rgba(width, height, [=](int x, int y) { return colour(at(x, y)); })};
    };
    // A cel's layer number is a place in this list, so the order must agree with the 0 and 1
    // tested in `cel`.
    s.layers = {{.name = "sol"}, {.name = "corps"}};
    for (int k = 0; k < kFrames; ++k) {
        asefile::Frame frame;
        frame.durationMs = 100 * (k + 1);
        // The cels are smaller than the canvas: the ground is 5x1 at (2, 7), with x 3 and 5 clear,
        // and the body 3x4 at (1 + k, 2). A reader that ignored a cel's position would fail the
        // pixel checks.
        frame.cels = {cel(0, 2, 7, 5, 1, k), cel(1, 1 + k, 2, 3, 4, k)};
        s.frames.push_back(frame);
    }
    // Both ends of a tag are included, so each covers two frames. Direction 2 is the format's
    // value for ping-pong; the first tag keeps the default, which info lists as forward.
    s.tags = {{.name = "marche", .from = 0, .to = 1}, {.name = "saut", .from = 2, .to = 3, .direction = 2}};
    return asefile::write(s);
}

// Holds the walk in both colour depths. The files come from the test's own writer, so unlike the
// GIF tests these don't check for ImageMagick or gifsicle.
class AsepriteWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::writeStandardFolder(dir.path());
        asefile::save(dir.path() / "HEROS.aseprite", asepriteWalk(false));
        asefile::save(dir.path() / "INDEXE.aseprite", asepriteWalk(true));
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    harness::TempDir dir;
};

TEST_F(AsepriteWalk, InfoListsTheFramesTagsAndLayers)
{
    const auto info = command(dir.path(), {"info", at("HEROS.aseprite")});
    ASSERT_EQ(info.status, 0) << info.errors;
    for (const char* line : {" : Aseprite\n", "  calques            : sol, corps\n", "  images             : 4\n",
                             "  image 0            : 100 ms, marche\n", "  image 3            : 400 ms, saut\n",
                             "  étiquette          : marche : images 0 à 1, en avant\n",
                             "  étiquette          : saut : images 2 à 3, aller-retour\n",
                             "  rognage            : 6x6 en (1, 2) avec --trim\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

// Indexed, the frames share the sprite's palette: they keep their indices, its transparent one clear.
TEST_F(AsepriteWalk, ConvertsItsFramesAndBasicNamesItsTags)
{
    for (const char* stem : {"HEROS", "INDEXE"}) {
        SCOPED_TRACE(stem);
        ASSERT_EQ(command(dir.path(), {"convert", "--mask", at(std::string(stem) + ".aseprite")}).status, 0);
        // The same expectation serves both depths: true colours have to be matched to registers,
        // while indices are kept as they are.
        ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), stem, kFrames));
    }
    for (const char* file : {"HEROS.aseprite", "HEROS.spt"}) {
        SCOPED_TRACE(file);
        const auto basic = command(dir.path(), {"info", "--basic", at(file)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        // Comparing with an empty list rather than testing for emptiness makes a failure print the
        // faults found.
        EXPECT_EQ(quickbasic::listingFaults(basic.out), std::vector<std::string>{}) << basic.out;
        for (const char* line : {"\nCONST MarcheFirst = 0, MarcheLast = 1 ' en avant\n",
                                 "\nCONST SautFirst = 2, SautLast = 3 ' aller-retour\n", "\nDATA 2,4,5,7\n",
                                 "\nDATA 100,200,300,400\n"})
            EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;
    }
}

TEST_F(AsepriteWalk, TagLayerAndHideChooseWhatIsConverted)
{
    // "saut" is frames 2-3, so the sheet has two arrays and the first is compared with frame 2.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--tag", "saut", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", 2, 2));
    // A sprite of the tag alone has fewer frames than the file beside it: no tags for it.
    const auto basic = command(dir.path(), {"info", "--basic", at("HEROS.spt")});
    EXPECT_EQ(basic.out.find("CONST"), std::string::npos) << basic.out;
    EXPECT_NE(basic.out.find("HEROS.aseprite a 4 images et"), std::string::npos) << basic.out;

    // Each conversion writes HEROS.spt and HEROS.msk again, so each check must directly follow its
    // own. --layer corps leaves the body alone and --hide corps the ground alone; without --trim
    // the arrays keep the full 10x8 canvas.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--layer", "corps", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", kFrames, 0, true, false));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--hide", "corps", at("HEROS.aseprite")}).status, 0);
    ASSERT_NO_FATAL_FAILURE(expectSheet(dir.path(), "HEROS", kFrames, 0, false, true));

    // The refusal names the tags the file does have, where the GIF's says that it has none.
    const auto unknown = command(dir.path(), {"convert", "--tag", "vol", at("HEROS.aseprite")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.errors.find("pas d'étiquette « vol » (étiquettes : marche, saut)"), std::string::npos)
        << unknown.errors;
}

TEST_F(AsepriteWalk, ThePreviewNamesTheTagOfEachFrame)
{
    // Three Rights go from frame 0 to 3, which lies in "saut", so the tag's name follows the
    // duration in the status row.
    const Previewed seen = preview(dir.path(), dir.path() / "HEROS.aseprite", "{Right*3}{Esc}");
    ASSERT_EQ(seen.status, 0) << seen.errors;
    EXPECT_EQ(seen.status30, "Image 3 (de 0 à 3) : 400 ms, saut   vitesse x1   en pause");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(seen.screen.at(x, y), std::max(drawn(x, y, 3), 0)) << x << "," << y;
}

}  // namespace
