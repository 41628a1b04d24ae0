// Aseprite files through the commands, written by the test's writer of the
// format: their frames as a sheet, their tags in info and as QuickBASIC
// constants, --tag, --layer and --hide, and the tags in the preview.
#include <gtest/gtest.h>

#include <sstream>

#include "aseprite_writer.h"
#include "commands/preview.h"
#include "control/run.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "runtime/dumps.h"
#include "runtime/headless_host.h"
#include "runtime/key_script.h"

namespace {

using fixtures::command;
using Bytes = std::vector<std::uint8_t>;

constexpr int kWidth = 8, kHeight = 6, kFrames = 4;
// The body's register in each frame, and the shadow's (standard colours).
constexpr int kBodies[kFrames] = {4, 2, 1, 14};
constexpr int kShadow = 8;

asefile::Colour vga(int r)
{
    const rt::Rgb6 c = rt::standardPalette()[r];
    return {rt::to8bit(c.r), rt::to8bit(c.g), rt::to8bit(c.b), 255};
}

// "corps": a 2x3 body at (1 + k, 1) in frame k; "ombre", below it, a 4x1
// shadow at (k, 5). Tags "marche" 0-1 forward, "saut" 2-3 ping-pong. RGBA, or
// indexed in the standard colours (index 0 transparent).
asefile::Sprite walker(bool indexed = false)
{
    asefile::Sprite s;
    s.width = kWidth, s.height = kHeight;
    if (indexed) {
        s.depth = asefile::Depth::indexed;
        for (int r = 0; r < 16; ++r) s.palette.push_back(vga(r));
    }
    const auto cel = [&](int width, int height, int r) {
        return indexed ? asefile::indexed(width, height, [r](int, int) { return r; })
                       : asefile::rgba(width, height, [r](int, int) { return vga(r); });
    };
    s.layers = {{.name = "ombre"}, {.name = "corps"}};
    for (int k = 0; k < kFrames; ++k) {
        asefile::Frame frame;
        frame.durationMs = 100 * (k + 1);
        frame.cels = {{.layer = 0, .x = k, .y = 5, .image = cel(4, 1, kShadow)},
                      {.layer = 1, .x = 1 + k, .y = 1, .image = cel(2, 3, kBodies[k])}};
        s.frames.push_back(frame);
    }
    s.tags = {{.name = "marche", .from = 0, .to = 1}, {.name = "saut", .from = 2, .to = 3, .direction = 2}};
    return s;
}

// Frame k's register at (x, y) with the layers shown, or -1 where it is clear.
int drawn(int x, int y, int k, bool body = true, bool shadow = true)
{
    if (body && x >= 1 + k && x < 3 + k && y >= 1 && y < 4) return kBodies[k];
    if (shadow && y == 5 && x >= k && x < k + 4) return kShadow;
    return -1;
}

class AsepriteFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::writeStandardFolder(dir.path());
        asefile::save(dir.path() / "HEROS.aseprite", asefile::write(walker()));
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    // The frames of HEROS.spt, each of `width` x `height`, against `drawn` of frames `first`...
    // The frames of HEROS.spt (and of HEROS.msk when there is one) against `drawn` of frames `first`...
    void expectFrames(int count, int first, bool body, bool shadow)
    {
        const Bytes sprite = layout::readBytes(dir.path() / "HEROS.spt");
        const bool masked = std::filesystem::exists(dir.path() / "HEROS.msk");
        const Bytes mask = masked ? layout::readBytes(dir.path() / "HEROS.msk") : Bytes{};
        const long bytes = layout::arrayBytes(kWidth, kHeight);
        ASSERT_EQ(static_cast<long>(sprite.size()), count * bytes);
        for (int k = 0; k < count; ++k) {
            const Bytes frame(sprite.begin() + k * bytes, sprite.begin() + (k + 1) * bytes);
            const Bytes clear = masked ? Bytes(mask.begin() + k * bytes, mask.begin() + (k + 1) * bytes) : Bytes{};
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int want = drawn(x, y, first + k, body, shadow);
                    ASSERT_EQ(layout::arrayPixel(frame, x, y), std::max(want, 0)) << k << ": " << x << "," << y;
                    if (masked) {
                        ASSERT_EQ(layout::arrayPixel(clear, x, y), want < 0 ? 15 : 0) << k << ": " << x << "," << y;
                    }
                }
        }
    }
    harness::TempDir dir;
};

TEST_F(AsepriteFrames, InfoListsTheFramesTagsAndLayers)
{
    const auto info = command(dir.path(), {"info", at("HEROS.aseprite")});
    ASSERT_EQ(info.status, 0) << info.errors;
    for (const char* line : {" : Aseprite\n", "  calques            : ombre, corps\n", "  images             : 4\n",
                             "  image 0            : 100 ms, marche\n", "  image 3            : 400 ms, saut\n",
                             "  étiquette          : marche : images 0 à 1, en avant\n",
                             "  étiquette          : saut : images 2 à 3, aller-retour\n",
                             "  rognage            : 7x5 en (0, 1) avec --trim\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

TEST_F(AsepriteFrames, ConvertsItsFramesAndBasicNamesItsTags)
{
    // Indexed, the frames share the sprite's palette: they keep their indices, its transparent one clear.
    asefile::save(dir.path() / "INDEXE.aseprite", asefile::write(walker(true)));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", at("SPRITES"), at("INDEXE.aseprite")}).status, 0);
    std::filesystem::rename(dir.path() / "SPRITES/INDEXE.spt", dir.path() / "HEROS.spt");
    std::filesystem::rename(dir.path() / "SPRITES/INDEXE.msk", dir.path() / "HEROS.msk");
    expectFrames(kFrames, 0, true, true);

    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("HEROS.aseprite")}).status, 0);
    expectFrames(kFrames, 0, true, true);
    for (const char* file : {"HEROS.aseprite", "HEROS.spt"}) {
        SCOPED_TRACE(file);
        const auto basic = command(dir.path(), {"info", "--basic", at(file)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        for (const char* line : {"\nCONST MarcheFirst = 0, MarcheLast = 1 ' en avant\n",
                                 "\nCONST SautFirst = 2, SautLast = 3 ' aller-retour\n", "\nDATA 2,4,5,7\n",
                                 "\nDATA 100,200,300,400\n"})
            EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;
    }
}

TEST_F(AsepriteFrames, TagLayerAndHideChooseWhatIsConverted)
{
    ASSERT_EQ(command(dir.path(), {"convert", "--tag", "saut", at("HEROS.aseprite")}).status, 0);
    expectFrames(2, 2, true, true);
    // A sprite of the tag alone has fewer frames than the file beside it: no tags for it.
    const auto basic = command(dir.path(), {"info", "--basic", at("HEROS.spt")});
    EXPECT_EQ(basic.out.find("CONST"), std::string::npos) << basic.out;
    EXPECT_NE(basic.out.find("HEROS.aseprite a 4 images et"), std::string::npos) << basic.out;

    ASSERT_EQ(command(dir.path(), {"convert", "--layer", "corps", at("HEROS.aseprite")}).status, 0);
    expectFrames(kFrames, 0, true, false);
    ASSERT_EQ(command(dir.path(), {"convert", "--hide", "corps", at("HEROS.aseprite")}).status, 0);
    expectFrames(kFrames, 0, false, true);

    const auto unknown = command(dir.path(), {"convert", "--tag", "vol", at("HEROS.aseprite")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.errors.find("pas d'étiquette « vol » (étiquettes : marche, saut)"), std::string::npos)
        << unknown.errors;
}

TEST_F(AsepriteFrames, ThePreviewNamesTheTagOfEachFrame)
{
    commands::Preview loaded;
    ASSERT_FALSE(commands::loadPreview({dir.path() / "HEROS.aseprite", {}, {}, false, {}}, dir.path(), loaded));
    rt::HeadlessHost host(rt::parseKeyScript("{Right*3}{Esc}"));
    rt::Machine machine(host, dir.path());
    std::ostringstream errors;
    ASSERT_EQ(runOnMachine(machine, {}, errors, [&] { commands::playPreview(machine, loaded); }), 0) << errors.str();
    EXPECT_EQ(rt::dumpRow(machine.text(), 30), "Image 3 (de 0 à 3) : 400 ms, saut   vitesse x1   en pause");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(machine.screen().at(x, y), std::max(drawn(x, y, 3), 0)) << x << "," << y;
}

}  // namespace
