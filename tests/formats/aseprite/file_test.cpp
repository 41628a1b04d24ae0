// The chunks of an Aseprite file as parseAseprite keeps them, before any
// frame is drawn: what is shared between frames is kept once.
#include "formats/aseprite/file.h"

#include <gtest/gtest.h>

#include <string>

#include "aseprite_fixtures.h"
#include "aseprite_writer.h"

namespace {

const formats::PictureLimits kLimits{32767, 32767, 1L << 24};

TEST(AsepriteFile, FramesThatLeaveThePaletteAsItWasShareIt)
{
    // 4,096 frames whose chunks each make the palette 65,536 entries long
    // and set entry 1: one colour in the first half, another in the second.
    asefile::Sprite s = fixtures::paletteFrames(4096, 65536);
    for (std::size_t i = 1; i < s.frames.size(); ++i) s.frames[i].extraChunks = s.frames[i < 2048 ? 0 : 2048].extraChunks;
    const std::string bytes = asefile::write(s);
    formats::ase::Budget budget(kLimits);
    const formats::ase::File f = formats::ase::parseAseprite(formats::memorySource(bytes), kLimits, budget);
    ASSERT_EQ(f.palettes.size(), 2u);
    for (const auto& palette : f.palettes) EXPECT_EQ(palette.size(), 256u);
    const asefile::Colour second = fixtures::paletteFrameColour(2048);
    EXPECT_EQ(f.palettes[1][1], (formats::Rgba{second.red, second.green, second.blue, second.alpha}));
    for (std::size_t i = 0; i < f.frames.size(); ++i) ASSERT_EQ(f.frames[i].palette, i < 2048 ? 0 : 1) << i;
}

}  // namespace
