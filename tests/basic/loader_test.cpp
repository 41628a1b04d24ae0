// The QuickBASIC lines that load a sprite pair: the constants of its tags and the durations of its frames.
#include "basic/loader.h"

#include <gtest/gtest.h>

#include <string>

#include "basic/identifiers.h"
#include "formats/animation.h"

namespace {

// The tags' constants named as info names them: each tag's stem given once
// in the listing, beside the pair's.
TEST(BasicLoader, NamesEachTagsFirstAndLastFrame)
{
    basic::SpritePair pair;
    pair.sprite = "HEROS.spt", pair.mask = "HEROS.msk";
    pair.width = 16, pair.height = 16, pair.words = 130, pair.frames = 8;
    using Direction = formats::Tag::Direction;
    pair.times.picture = "HEROS.aseprite";
    pair.times.durationsMs = {100, 100, 100, 100, 150, 150, 150, 250};
    pair.times.given = true;
    pair.times.tags = {{"walk", 0, 3, Direction::forward, 0}, {"Jump!", 4, 7, Direction::pingPong, 0},
                       {"WALK", 2, 3, Direction::reverse, 0}, {"3d", 7, 7, Direction::forward, 0}};
    pair.times.pictureFrames = 8;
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

    // With the accents of a file in CP850.
    const std::string accented = basic::basicLoader({}, {pair}, basic::Letters::accented);
    for (const char* line : {"CONST Walk2First = 2, Walk2Last = 3 ' \xC3\xA0 rebours\n",
                             "' La dur\xC3\xA9\x65 de chaque image (HEROS.aseprite) :",
                             "' Les \xC3\xA9tiquettes de HEROS.aseprite : leur premi\xC3\xA8re et leur derni\xC3\xA8re image\n"})
        EXPECT_NE(accented.find(line), std::string::npos) << line << accented;

    // A sprite of fewer frames than the picture beside it (convert --tag) keeps neither.
    pair.frames = 4;
    const std::string tagged = basic::basicLoader({}, {pair});
    EXPECT_EQ(tagged.find("CONST"), std::string::npos) << tagged;
    EXPECT_NE(tagged.find("' HEROS.aseprite a 8 images et HEROS.spt 4 : ni ses etiquettes ni ses durees ne vont au sprite\n"),
              std::string::npos)
        << tagged;
}

}  // namespace
