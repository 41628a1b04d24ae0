// sprite12 preview on the headless machine, stepped through the frames of a GIF, its sprite and an
// Aseprite file with the keys.
#include "commands/preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "control/run.h"
#include "fixtures.h"
#include "hosts/dumps.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "machine/machine.h"
#include "walk.h"

namespace {

using fixtures::command;
using walk::Animation;
using walk::AsepriteWalk;
using walk::OffPalette;
using walk::drawn;
using walk::kHeight;
using walk::kWidth;

// The preview on the headless machine: no time passes, so only the keys move it.
struct Previewed {
    // Stays -1 when loading is refused, as no run has taken place; a test that expects 0 then
    // fails and shows the refusal in errors.
    int status = -1;
    std::string errors;
    rt::Screen screen;
    std::string status30;
};

Previewed preview(const std::filesystem::path& base, const std::filesystem::path& file, const std::string& keys)
{
    Previewed seen;
    commands::Preview loaded;
    // A value here is the refusal text and means there is nothing to play, so the machine is not
    // even built.
    if (const auto refusal = commands::loadPreview({file, {}, {}, false, {}}, base, loaded)) {
        seen.errors = *refusal;
        return seen;
    }
    // The machine works on this host, so the host is declared first and destroyed last.
    rt::HeadlessHost host(rt::parseKeyScript(keys));
    rt::Machine machine(host, base);
    std::ostringstream errors;
    seen.status = runOnMachine(machine, {}, errors, [&] { commands::playPreview(machine, loaded); });
    seen.errors = errors.str();
    // Screen and text are taken after the run has ended, and kept in the result because the
    // machine goes away on return.
    seen.screen = machine.screen();
    seen.status30 = rt::dumpRow(machine.text(), 30);
    return seen;
}

TEST_F(Animation, PreviewStepsThroughTheFramesWithTheKeys)
{
    // Writes MARCHE.spt beside the GIF, for the second file of each round below.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    struct Stepped {
        std::string keys;
        int frame;
        std::string status;
    };
    // The frames last 100, 200, 300 and 400 ms. Left from frame 0 goes round to 3. The arrows
    // pause and Home does not resume; the space does, so the last status has no pause. Each +
    // doubles the speed, x1 to x4 after two, and - halves it. As no time passes, a running preview
    // stays on its frame.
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
            // A negative value from drawn stands for a pixel without colour, which the preview
            // shows as 0.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(seen.screen.at(x, y), std::max(drawn(x, y, s.frame), 0)) << x << "," << y;
            // The first pixel to the right of the frame is still blank, so the frame is shown at
            // its own size.
            EXPECT_EQ(seen.screen.at(kWidth, 0), 0);
        }
    }
    // A script that runs out while the preview waits: the run's usual status 3.
    EXPECT_EQ(preview(dir.path(), dir.path() / "MARCHE.GIF", "{Right}").status, 3);
}

// A sprite plays for the durations of the picture beside it, whatever its colours.
TEST_F(OffPalette, ThePreviewOfASpriteShowsTheDurationsOfItsPicture)
{
    for (const char* sprite : {"HORS.spt", "HORSA.spt"}) {
        SCOPED_TRACE(sprite);
        const Previewed seen = preview(dir.path(), dir.path() / sprite, "{Right}{Right}{Esc}");
        ASSERT_EQ(seen.status, 0) << seen.errors;
        // Frame 2 lasts 500 ms here and 300 in MARCHE, so the duration has to come from the
        // picture that belongs to the sprite.
        EXPECT_EQ(seen.status30, "Image 2 (de 0 à 3) : 500 ms   vitesse x1   en pause");
    }
}

TEST_F(AsepriteWalk, ThePreviewNamesTheTagOfEachFrame)
{
    // Three steps from frame 0 reach the last of the four without going round.
    const Previewed seen = preview(dir.path(), dir.path() / "HEROS.aseprite", "{Right*3}{Esc}");
    ASSERT_EQ(seen.status, 0) << seen.errors;
    // The tag follows the duration, after a comma; the frames of the GIF have none and show the
    // duration alone.
    EXPECT_EQ(seen.status30, "Image 3 (de 0 à 3) : 400 ms, saut   vitesse x1   en pause");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(seen.screen.at(x, y), std::max(drawn(x, y, 3), 0)) << x << "," << y;
}

}  // namespace
