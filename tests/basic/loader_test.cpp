// The QuickBASIC lines that load a sprite pair: the constants of its tags and the durations of its frames.
#include "basic/loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "basic/identifiers.h"
#include "formats/animation.h"
#include "sub_runner.h"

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

namespace {

// The image array of SCREEN 12's GET for `colours` (row by row), from its
// layout in QuickBASIC's manual: width, height, then for each row the four
// planes of INT((W+7)/8) bytes, leftmost pixel in the high bit, bytes low first in the words.
qb::Array imageArray(int width, int height, const std::vector<int>& colours)
{
    const int bytes = (width + 7) / 8;
    std::vector<unsigned char> data(4 + 4 * static_cast<std::size_t>(height * bytes), 0);
    data[0] = static_cast<unsigned char>(width), data[2] = static_cast<unsigned char>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (colours[static_cast<std::size_t>(y * width + x)] & (1 << plane))
                    data[4 + static_cast<std::size_t>((4 * y + plane) * bytes + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    qb::Array words;
    for (std::size_t i = 0; i < data.size(); i += 2)
        words.push_back(static_cast<std::int16_t>(data[i] | (i + 1 < data.size() ? data[i + 1] : 0) << 8));
    return words;
}

int background(int x, int y) { return (7 * x + 3 * y) % 16; }

// AfficheSprite as info --basic writes it, run in the tests' own QuickBASIC
// for frame 1 of a sheet of two 11x3 frames (two bytes a plane row, so that
// both bytes of a word are read) at every position from wholly off to wholly
// on each edge and corner: the screen is the background with exactly the
// visible pixels of (background AND mask) OR sprite, or of the sprite alone
// when it is given for its own mask; no PUT that does not fit, no PSET off the
// screen, and PUT alone where the frame is wholly on the screen.
TEST(BasicLoader, AfficheSpriteDrawsExactlyTheVisiblePixelsAtEveryEdge)
{
    constexpr int kWidth = 11, kHeight = 3;
    basic::SpritePair pair;
    pair.sprite = "PION.spt", pair.mask = "PION.msk";
    pair.width = kWidth, pair.height = kHeight, pair.frames = 2;
    pair.words = static_cast<long>(imageArray(kWidth, kHeight, std::vector<int>(kWidth * kHeight)).size());
    pair.stem = "Pion";
    const std::string listing = basic::basicLoader({}, {pair});

    // Frame 0 a decoy; frame 1 colours and a mask of every bit pattern.
    std::vector<int> sprite(kWidth * kHeight), mask(kWidth * kHeight);
    unsigned seed = 12345;
    for (std::size_t i = 0; i < sprite.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        sprite[i] = static_cast<int>(seed >> 16) % 16, mask[i] = static_cast<int>(seed >> 24) % 16;
    }
    qb::Array sprites = imageArray(kWidth, kHeight, std::vector<int>(kWidth * kHeight, 9));
    qb::Array masks = imageArray(kWidth, kHeight, std::vector<int>(kWidth * kHeight, 0));
    const qb::Array frameSprite = imageArray(kWidth, kHeight, sprite), frameMask = imageArray(kWidth, kHeight, mask);
    sprites.insert(sprites.end(), frameSprite.begin(), frameSprite.end());
    masks.insert(masks.end(), frameMask.begin(), frameMask.end());
    const long long start = pair.words;

    qb::Screen empty;
    for (int y = 0; y < qb::Screen::kHeight; ++y)
        for (int x = 0; x < qb::Screen::kWidth; ++x) empty.at(x, y) = background(x, y);
    const std::vector<int> xs{-40, -11, -10, -9, -8, -7, -3, -1, 0, 1, 300, 628, 629, 630, 632, 633, 637, 639, 640, 900};
    const std::vector<int> ys{-30, -3, -2, -1, 0, 1, 240, 476, 477, 478, 479, 480, 700};
    for (const bool alone : {false, true})
        for (const int x : xs)
            for (const int y : ys) {
                qb::Screen screen = empty, expected = empty;
                for (int py = 0; py < kHeight; ++py)
                    for (int px = 0; px < kWidth; ++px) {
                        const int sx = x + px, sy = y + py;
                        if (sx < 0 || sy < 0 || sx >= qb::Screen::kWidth || sy >= qb::Screen::kHeight) continue;
                        const std::size_t i = static_cast<std::size_t>(py * kWidth + px);
                        expected.at(sx, sy) = alone ? sprite[i] : (background(sx, sy) & mask[i]) | sprite[i];
                    }
                const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + (alone ? ") alone" : ")");
                try {
                    qb::runSub(listing, "AfficheSprite",
                               {{x, nullptr}, {y, nullptr}, {0, &sprites}, {0, alone ? &sprites : &masks}, {start, nullptr}},
                               screen);
                } catch (const std::runtime_error& e) {
                    ADD_FAILURE() << where << ": " << e.what();
                    continue;
                }
                EXPECT_TRUE(screen.pixels == expected.pixels) << where;
                const bool whole = x >= 0 && y >= 0 && x + kWidth <= 640 && y + kHeight <= 480;
                if (whole) {
                    EXPECT_EQ(screen.psets, 0) << where << ": by the PUTs alone";
                }
            }
}

// ChargeSprite opens a file for input before it opens it in binary, which
// would make a missing file: a missing file stops the program with QuickBASIC's
// "File not found" and is not made. A length outside a header's 4 bytes and
// the array's bytes is told, with the file's name, and ends the program; the
// lengths are LONG, past what an INTEGER counts.
TEST(BasicLoader, ChargeSpriteRefusesMissingShortAndLongFiles)
{
    basic::SpritePair pair;
    pair.sprite = "PION.spt", pair.mask = "PION.msk";
    pair.width = 8, pair.height = 8, pair.words = 66, pair.stem = "Pion";
    const std::string listing = basic::basicLoader({}, {pair});
    const auto at = [&](const char* line) { return listing.find(line); };
    ASSERT_NE(at("    OPEN fichier$ FOR INPUT AS #f\n    CLOSE #f\n    OPEN fichier$ FOR BINARY AS #f\n"), std::string::npos)
        << listing;
    EXPECT_LT(at("FOR INPUT"), at("FOR BINARY"));
    EXPECT_NE(at("DIM f AS INTEGER, i AS LONG, dernier AS LONG, octets AS LONG, place AS LONG\n"), std::string::npos);
    EXPECT_NE(at("    place = 2& * UBOUND(tableau) + 2\n    IF octets < 4 OR octets > place THEN\n"), std::string::npos);
    EXPECT_NE(at("PRINT \"ChargeSprite : \"; fichier$; \" a\"; octets; \"octets, il en faut de 4 a\"; place\n"
                 "        END\n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(at("dernier = LOF"), std::string::npos) << "no INTEGER count of the file's words";
}

// The listing runs as it stands: SCREEN 12 before the PALETTE lines and the
// drawing, the example PUTs with their unset x and y in comments, and one
// AfficheSprite at a literal place.
TEST(BasicLoader, ListingRunsAsItStands)
{
    basic::SpritePair pair;
    pair.sprite = "PION.spt", pair.mask = "PION.msk";
    pair.width = 8, pair.height = 8, pair.words = 66, pair.frames = 3, pair.stem = "Pion";
    const std::string listing = basic::basicLoader({{"PION.BMP", {}}}, {pair});
    const auto screen = listing.find("\nSCREEN 12\n");
    ASSERT_NE(screen, std::string::npos) << listing;
    EXPECT_LT(screen, listing.find("\nPALETTE 0, "));
    EXPECT_NE(listing.find("\n' PUT (x, y), PionMsk(k * 66), AND\n' PUT (x, y), PionSpr(k * 66), OR\n"), std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("\nPUT "), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nAfficheSprite 0, 0, PionSpr(), PionMsk(), 0\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("\nAfficheSprite x"), std::string::npos) << listing;
}

}  // namespace
