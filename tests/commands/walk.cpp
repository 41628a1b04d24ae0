/*
 * One function, drawn, decides the register of each walker pixel, and both the GIF and the
 * Aseprite versions are painted from it, so a change there moves both together. The walker's GIFs
 * go through PNG frames and command-line tools, while its Aseprite files are built in memory as
 * two layers that add up to the same picture. OffPalette shares only the frame count, and also
 * runs the convert command on its own two pictures, once both are on disk.
 */
#include "walk.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "aseprite_writer.h"
#include "fixtures.h"
#include "machine/screen.h"
#include "outside_writers.h"

namespace walk {

// Needs k from 0 to kFrames - 1, as it indexes kBodies. Body and ground cannot overlap: the body
// fills rows 2 to 5 and the ground is three dots on row 7, at x 2, 4 and 6. For k = 3 the body
// covers x 4 to 6.
int drawn(int x, int y, int k, bool body, bool ground)
{
    if (body && x >= 1 + k && x < 4 + k && y >= 2 && y < 6) return kBodies[k];
    if (ground && y == 7 && x >= 2 && x <= 6 && x % 2 == 0) return kGround;
    return -1;
}

namespace {

// The shell's exit status is 0 only when it finds the tool; the output is thrown away to keep the
// test log readable.
bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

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
        // Has to come before the palette is read, since -1 would index outside it.
        if (r < 0) return {0, 0, 0, 0};
        return {rt::to8bit(vga[r].r), rt::to8bit(vga[r].g), rt::to8bit(vga[r].b), 255};
    };
    if (indexed) {
        s.depth = asefile::Depth::indexed;
        for (int r = 0; r < 16; ++r) s.palette.push_back(colour(r));
    }
    // A cel at (left, top) of what `drawn` gives there.
    const auto cel = [&](int layer, int left, int top, int width, int height, int k) {
        // Turns cel coordinates into canvas ones and asks for one layer's part alone: layer 1
        // gives the body, layer 0 the ground.
        const auto at = [=](int x, int y) { return drawn(left + x, top + y, k, layer == 1, layer == 0); };
        // In the indexed form a clear pixel, -1, becomes index 0. The walker never uses register
        // 0, so no drawn pixel is lost to transparency.
        return asefile::Cel{.layer = layer, .x = left, .y = top,
                            .image = indexed ? asefile::indexed(width, height, [=](int x, int y) { return std::max(at(x, y), 0); })
                                             : asefile::rgba(width, height, [=](int x, int y) { return colour(at(x, y)); })};
    };
    s.layers = {{.name = "sol"}, {.name = "corps"}};
    for (int k = 0; k < kFrames; ++k) {
        asefile::Frame frame;
        frame.durationMs = 100 * (k + 1);
        // Each cel just encloses its part: the ground's is 5x1 at (2, 7), still clear at x 3 and
        // 5, and the body's is 3x4 with its left edge at 1 + k.
        frame.cels = {cel(0, 2, 7, 5, 1, k), cel(1, 1 + k, 2, 3, 4, k)};
        s.frames.push_back(frame);
    }
    s.tags = {{.name = "marche", .from = 0, .to = 1}, {.name = "saut", .from = 2, .to = 3, .direction = 2}};
    return asefile::write(s);
}

}  // namespace

void Animation::SetUp()
{
    // The skip returns from SetUp before anything is written, and the test body does not run.
    if (!have("convert") || !have("gifsicle") || !have("identify"))
        GTEST_SKIP() << "ImageMagick and gifsicle are needed";
    harness::writeStandardFolder(dir.path());
    const rt::Palette vga = rt::standardPalette();
    std::string frames;
    for (int k = 0; k < kFrames; ++k) {
        std::vector<outside::Rgba8> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int r = drawn(x, y, k);
                if (r < 0) pixels.push_back({0, 0, 0, 0});
                else pixels.push_back({rt::to8bit(vga[r].r), rt::to8bit(vga[r].g), rt::to8bit(vga[r].b), 255});
            }
        const auto frame = dir.path() / ("f" + std::to_string(k) + ".png");
        outside::writeWith("convert {in} PNG32:{out}", frame, kWidth, kHeight, pixels);
        // ImageMagick applies -delay to the images read after it, so it goes before the file name.
        // Frame 0 gets 10 hundredths, the 100 ms of the Aseprite version.
        frames += " -delay " + std::to_string(10 * (k + 1)) + " " + frame.string();
    }
    // Background disposal clears each frame before the next. Without it the body would leave a
    // trail: going from frame 0 to frame 1, column 1 would stay painted.
    ASSERT_EQ(std::system(("convert -dispose Background" + frames + " -loop 0 " + at("MARCHE.GIF")).c_str()), 0);
    ASSERT_EQ(std::system(("gifsicle -O3 " + at("MARCHE.GIF") + " -o " + at("OPTIM.GIF")).c_str()), 0);
}

void AsepriteWalk::SetUp()
{
    harness::writeStandardFolder(dir.path());
    asefile::save(dir.path() / "HEROS.aseprite", asepriteWalk(false));
    asefile::save(dir.path() / "INDEXE.aseprite", asepriteWalk(true));
}

void OffPalette::SetUp()
{
    if (!have("convert")) GTEST_SKIP() << "ImageMagick is needed";
    harness::writeStandardFolder(dir.path());
    const char* const colours[kFrames] = {"#2060FF", "#206000", "#FF1010", "#10FF10"};
    std::string frames;
    asefile::Sprite s;
    s.width = 6, s.height = 5;
    s.layers = {{.name = "fond"}};
    for (int k = 0; k < kFrames; ++k) {
        // GIF delays are in hundredths of a second, so durations must be multiples of 10 ms for
        // both files to agree: 250 ms gives 25, 70 ms gives 7.
        frames += " -delay " + std::to_string(kOffPaletteMs[k] / 10) + " xc:'" + colours[k] + "'";
        // Skips the '#' and reads the rest as hexadecimal: 2060FF splits into 0x20, 0x60 and 0xFF.
        const unsigned long rgb = std::stoul(colours[k] + 1, nullptr, 16);
        const asefile::Colour c{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8 & 255),
                                static_cast<std::uint8_t>(rgb & 255), 255};
        asefile::Frame frame;
        frame.durationMs = kOffPaletteMs[k];
        frame.cels = {{.layer = 0, .image = asefile::rgba(6, 5, [=](int, int) { return c; })}};
        s.frames.push_back(frame);
    }
    ASSERT_EQ(std::system(("convert -size 6x5" + frames + " -loop 0 " + at("HORS.GIF")).c_str()), 0);
    asefile::save(dir.path() / "HORSA.aseprite", asefile::write(s));
    for (const char* picture : {"HORS.GIF", "HORSA.aseprite"}) {
        const auto converted = fixtures::command(dir.path(), {"convert", "--mask", "--nearest", at(picture)});
        ASSERT_EQ(converted.status, 0) << converted.errors;
    }
}

}  // namespace walk
