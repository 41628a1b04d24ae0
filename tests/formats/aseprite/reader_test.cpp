// The Aseprite reader on files the test's own writer makes from the format's
// description: each frame compared with what the fixture draws, painted
// here by hand (blending values worked out on paper); cut, lying and broken
// files refused with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aseprite_fixtures.h"
#include "aseprite_writer.h"
#include "formats/aseprite/reader.h"

namespace formats {
// GoogleTest finds this by the namespace of its argument, so it has to stand in formats beside
// Rgba; elsewhere a failed comparison would print the raw bytes of each colour. The casts to int
// matter because a std::uint8_t streams as a character: 65 would come out as "A".
void PrintTo(const Rgba& c, std::ostream* out)
{
    *out << "(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << "," << int(c.alpha) << ")";
}
}  // namespace formats

namespace {

using asefile::CelKind;
using asefile::Colour;
using asefile::Depth;
using asefile::LayerType;
using asefile::Sprite;
using formats::Rgba;
using namespace fixtures;

// Width, height and pixels of one picture, here 2^24 = 16,777,216 pixels. What a whole file may
// hold is a multiple of the third number, four times it for the pixels of all frames together, so
// the tests of refusals pass much smaller limits of their own.
const formats::PictureLimits kLimits{32767, 32767, 1L << 24};

// The way in for nearly every test. A refusal comes back as a value rather than as an exception,
// so a caller looks at `refusal` before it trusts `animation`.
formats::AnimationRead read(const std::string& bytes, const formats::LayerChoice& choice = {},
                            const formats::PictureLimits& limits = kLimits)
{
    return formats::readAseprite(formats::memorySource(bytes), limits, choice);
}

// For fixtures that must be accepted. The sprite goes through the test's own writer and then the
// reader, so what the tests compare has made the whole trip through the file's bytes.
formats::Animation readWell(const Sprite& sprite, const formats::LayerChoice& choice = {})
{
    const formats::AnimationRead r = read(asefile::write(sprite), choice);
    // An ASSERT cannot be used in a function that returns a value, so after a refusal the test
    // goes on with whatever animation came back; callers that index frames assert their count
    // first. The message is evaluated on failure alone, which is why the optional can be
    // dereferenced here.
    EXPECT_FALSE(r.refusal) << *r.refusal;
    return r.animation;
}

Rgba rgba(Colour c) { return {c.red, c.green, c.blue, c.alpha}; }

// What a frame should show, painted by hand.
struct Painting {
    // Rows lie one after the other from the top, pixel (x, y) at y * width + x, the order in which
    // shown() lists a picture's pixels. Both sides must keep it, since expectFrame compares the
    // two vectors entry by entry.
    long width, height;
    std::vector<Rgba> pixels;
    // A canvas starts empty unless a colour is given. The product is taken in long before it
    // becomes a size.
    Painting(long w, long h, Colour c = kNone) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), rgba(c)) {}
    // An opaque picture at (left, top), cut at the edges.
    Painting& put(int left, int top, int w, int h, const std::function<Colour(int x, int y)>& colour)
    {
        // Nothing is blended: each pixel replaces what was there, so a later call covers an
        // earlier one. On an 11x7 canvas, put(-1, 1, 3, 3, ...) drops its column x = 0, which
        // falls on -1, and its pixel (1, 0) lands at 1 * 11 + 0 = 11. Without the test on the
        // column, a pixel past the right edge would wrap into the next row.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (left + x >= 0 && left + x < width && top + y >= 0 && top + y < height)
                    pixels[static_cast<std::size_t>((top + y) * width + left + x)] = rgba(colour(x, y));
        // Returned so that calls can be chained, painted from left to right.
        return *this;
    }
    Painting& fill(int left, int top, int w, int h, Colour c)
    {
        // Capturing `c` by reference is enough, as put() has finished calling the function before
        // fill() returns.
        return put(left, top, w, h, [&](int, int) { return c; });
    }
};

// Reads through at(), which gives a colour for indexed and coloured pictures alike, so one
// expectation serves both kinds. A test that cares how the frame is stored checks `indexed`,
// `indices` or `colours` itself.
std::vector<Rgba> shown(const formats::Picture& p)
{
    std::vector<Rgba> pixels;
    for (long y = 0; y < p.height; ++y)
        for (long x = 0; x < p.width; ++x) pixels.push_back(p.at(x, y));
    return pixels;
}

// The ASSERTs here leave this function alone: the calling test runs on after a failure.
void expectFrame(const formats::Animation& a, std::size_t frame, const Painting& expected)
{
    ASSERT_LT(frame, a.frames.size());
    const formats::Picture& p = a.frames[frame];
    // The sizes are compared before the pixels because the flat vectors cannot tell them apart: a
    // 2x3 and a 3x2 picture of one colour have the same six entries.
    ASSERT_EQ(p.width, expected.width);
    ASSERT_EQ(p.height, expected.height);
    EXPECT_EQ(shown(p), expected.pixels) << "image " << frame;
}

// Pixel (2, 1) is painted red and then yellow, the order in which the layers lie on each other.
Painting layeredShown() { return Painting(6, 5, kBlue).fill(1, 1, 2, 2, kRed).fill(2, 1, 1, 1, kYellow); }

TEST(AsepriteSignature, IsTheHeadersMagicNumber)
{
    // The magic number is in bytes 4 and 5, after the 4-byte file size, so six bytes are enough to
    // tell and five hold only its first half.
    const std::string file = asefile::write(layered());
    EXPECT_TRUE(formats::isAsepriteSignature(file.substr(0, 6)));
    EXPECT_TRUE(formats::isAsepriteSignature(file));
    EXPECT_FALSE(formats::isAsepriteSignature(file.substr(0, 5)));
    // The length is given because the literal holds zero bytes; built from the pointer alone, the
    // string would end after "BM\x36\x01".
    EXPECT_FALSE(formats::isAsepriteSignature(std::string("BM\x36\x01\x00\x00\x00\x00", 8)));
    EXPECT_FALSE(formats::isAsepriteSignature("\x89PNG\r\n\x1a\n"));
}

TEST(Aseprite, GroupsAndHiddenLayersAsTheEditorShowsThem)
{
    const formats::Animation a = readWell(layered());
    EXPECT_EQ(a.width, 6);
    EXPECT_EQ(a.height, 5);
    ASSERT_EQ(a.frames.size(), 1u);
    expectFrame(a, 0, layeredShown());
    EXPECT_FALSE(a.frames[0].indexed);
    EXPECT_NE(a.kind.find("RGBA"), std::string::npos) << a.kind;
    // The list names every layer in the file's order, groups and hidden ones included, whatever
    // the frame shows of them.
    EXPECT_EQ(a.layers, (std::vector<std::string>{"Fond", "Perso", "Corps", "Cache", "Sous-groupe", "Yeux", "Masqué",
                                                  "Visible"}));
}

TEST(Aseprite, LayersChosenByName)
{
    // A choice is two lists of names, the layers to draw alone and the layers to leave out. With
    // the first list empty, the layers the editor shows are the starting point, so leaving out
    // both "Fond" and "Perso" gives an empty canvas of the full size and not a refusal.
    struct Case {
        formats::LayerChoice choice;
        Painting expected;
    };
    const Case cases[] = {
        {{{"Perso"}, {}}, Painting(6, 5).fill(1, 1, 2, 2, kRed).fill(2, 1, 1, 1, kYellow)},
        // Named, a layer the editor hides is drawn; in a named group, it stays hidden.
        {{{"Cache"}, {}}, Painting(6, 5, kGreen)},
        {{{"Masqué"}, {}}, Painting(6, 5, kWhite)},
        {{{"Visible"}, {}}, Painting(6, 5, kWhite)},
        {{{}, {"Sous-groupe"}}, Painting(6, 5, kBlue).fill(1, 1, 2, 2, kRed)},
        {{{"Perso"}, {"Corps"}}, Painting(6, 5).fill(2, 1, 1, 1, kYellow)},
        {{{"Fond", "Yeux"}, {}}, Painting(6, 5, kBlue).fill(2, 1, 1, 1, kYellow)},
        {{{}, {"Fond", "Perso"}}, Painting(6, 5)},
    };
    for (const Case& c : cases) {
        // All cases go through the same expectFrame, so the two lists are added to its messages to
        // tell which case failed.
        SCOPED_TRACE(testing::PrintToString(c.choice.only) + " / " + testing::PrintToString(c.choice.hidden));
        expectFrame(readWell(layered(), c.choice), 0, c.expected);
    }
}

TEST(Aseprite, AnUnknownLayerNameIsRefusedWithTheLayersListed)
{
    // The unknown name is tried once in each list, as both have to be checked against the file.
    for (const formats::LayerChoice& choice : {formats::LayerChoice{{"Tête"}, {}}, formats::LayerChoice{{}, {"Tête"}}}) {
        const formats::AnimationRead r = read(asefile::write(layered()), choice);
        ASSERT_TRUE(r.refusal);
        EXPECT_NE(r.refusal->find("aucun calque ne s'appelle « Tête »"), std::string::npos) << *r.refusal;
        // The first names and then the last one are looked for, so a list of layers cut short in
        // the message would be noticed.
        EXPECT_NE(r.refusal->find("« Fond », « Perso », « Corps »"), std::string::npos) << *r.refusal;
        EXPECT_NE(r.refusal->find("« Visible »"), std::string::npos) << *r.refusal;
        EXPECT_TRUE(r.animation.frames.empty());
    }
}

TEST(Aseprite, NamesInMessagesKeepNoControlCharacterNorBrokenUtf8)
{
    Sprite s = layered();
    // The escape byte becomes one "?", and so does the stray 0xFF. C2 85 is well-formed UTF-8 but
    // a control character (U+0085), and gives one "?" for each of its bytes, three in a row with
    // the 0xFF. The same byte 85 inside C3 85 belongs to "Å" and has to stay, so the characters
    // must be decoded before they are judged.
    s.layers[0].name = "\x1b[2J\xc3\xa9t\xc3\x85\xff\xc2\x85\xe2\x82\xac";
    // Asking for a layer that does not exist is the means of getting a message that lists the
    // layer names.
    const formats::AnimationRead r = read(asefile::write(s), {{}, {"Tête"}});
    ASSERT_TRUE(r.refusal);
    EXPECT_NE(r.refusal->find("« ?[2JétÅ???€ »"), std::string::npos) << *r.refusal;
    // The name itself is the file's.
    EXPECT_EQ(readWell(s).layers[0], s.layers[0].name);
}

TEST(Aseprite, ReferenceLayersAreNotDrawn)
{
    Sprite s = layered();
    // "Fond" is the blue background, so once it is left out the canvas around the other layers is
    // empty.
    s.layers[0].reference = true;
    expectFrame(readWell(s), 0, Painting(6, 5).fill(1, 1, 2, 2, kRed).fill(2, 1, 1, 1, kYellow));
}

TEST(Aseprite, CelsAtNegativePositionsAndPastTheCanvasAreCut)
{
    // Of the first cel, at (-2, -1), only its column 2 and its rows 1 and 2 are on the 4x4 canvas,
    // at (0, 0) and (0, 1). Of the second, at (2, 3), the first two pixels of its top row remain.
    expectFrame(readWell(positions()), 0, Painting(4, 4).put(-2, -1, 3, 3, pattern).put(2, 3, 3, 2, pattern));
}

TEST(Aseprite, RawAndCompressedCelsShowTheSame)
{
    Sprite s = positions();
    // Only the storage of the pixels changes, so the expected painting is the one of the test
    // above.
    for (auto& cel : s.frames[0].cels) cel.kind = CelKind::raw;
    expectFrame(readWell(s), 0, Painting(4, 4).put(-2, -1, 3, 3, pattern).put(2, 3, 3, 2, pattern));
}

// One pixel of `above` at the layer's and the cel's opacity over one of
// `below` (none when transparent).
struct Blend {
    // Opacities run from 0 to 255. The two are multiplied before they scale the alpha of `above`.
    int layerOpacity, celOpacity;
    Colour above, below;
    // The header's flag 1. When it is off, `layerOpacity` is still written in the file but must
    // have no effect, while `celOpacity` goes on counting.
    bool layerOpacityValid;
    Rgba expected;
};

TEST(Aseprite, NormalBlendingAtTheLayersAndTheCelsOpacity)
{
    const Colour orange{200, 100, 50, 255}, dark{10, 20, 30, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const Blend cases[] = {
        {255, 255, orange, dark, true, {200, 100, 50, 255}},
        {255, 0, orange, dark, true, {10, 20, 30, 255}},
        {0, 255, orange, dark, true, {10, 20, 30, 255}},
        // 128/255 of each channel: 200*128/255 = 100.4, 100*128/255 = 50.2, 50*128/255 = 25.1.
        {128, 255, orange, black, true, {100, 50, 25, 255}},
        {255, 128, orange, black, true, {100, 50, 25, 255}},
        // 128 x 128 / 255 = 64.25: an opacity of 64.
        {128, 128, white, black, true, {64, 64, 64, 255}},
        {255, 1, white, black, true, {1, 1, 1, 255}},
        {254, 255, white, black, true, {254, 254, 254, 255}},
        // Over nothing, the colour with its alpha scaled.
        {255, 128, orange, kNone, true, {200, 100, 50, 128}},
        {77, 255, orange, kNone, true, {200, 100, 50, 77}},
        // Alpha 128 over alpha 128: 128 + 128 - 64 = 192, the red 255 x 128 / 192 = 170.
        {255, 255, {255, 0, 0, 128}, {0, 0, 255, 128}, true, {170, 0, 85, 192}},
        // The layers' opacity is no opacity when the header says it is not set.
        {0, 255, orange, dark, false, {200, 100, 50, 255}},
        {10, 128, orange, black, false, {100, 50, 25, 255}},
    };
    for (const Blend& b : cases) {
        SCOPED_TRACE("layer " + std::to_string(b.layerOpacity) + ", cel " + std::to_string(b.celOpacity));
        Sprite s{.width = 1, .height = 1, .layerOpacityValid = b.layerOpacityValid};
        // "Dessous" keeps its default opacity, so the two opacities of a case act on the upper
        // pixel alone.
        s.layers = {{.name = "Dessous"}, {.name = "Dessus", .opacity = b.layerOpacity}};
        s.frames.resize(1);
        // For a transparent `below` the lower cel is left out altogether, so the case tests a
        // pixel over an empty canvas. The colour must then come through unchanged with its alpha
        // scaled: orange at 128 stays {200, 100, 50} and is not darkened.
        if (b.below.alpha > 0) s.frames[0].cels.push_back({.layer = 0, .image = solid(1, 1, b.below)});
        s.frames[0].cels.push_back({.layer = 1, .opacity = b.celOpacity, .image = solid(1, 1, b.above)});
        const formats::Animation a = readWell(s);
        ASSERT_EQ(a.frames.size(), 1u);
        EXPECT_EQ(a.frames[0].at(0, 0), b.expected);
    }
}

TEST(Aseprite, LinkedCelsShowTheirFramesPixels)
{
    const formats::Animation a = readWell(linked());
    ASSERT_EQ(a.frames.size(), 3u);
    // The green pixel moves one column with each frame and comes from a cel of its own. The red
    // square stands still: it is stored in frame 0 and the later frames reach it through links.
    for (int i = 0; i < 3; ++i) expectFrame(a, i, Painting(4, 4).fill(i, 3, 1, 1, kGreen).fill(1, 0, 2, 2, kRed));
}

TEST(Aseprite, ZIndexMovesCelsAmongTheLayers)
{
    const formats::Animation a = readWell(zIndex());
    // Each of the three pixels shows the topmost cel there. The layers are the same for both
    // frames, yet the results differ, because the z-index belongs to the cel: the drawing order
    // has to be worked out for each frame.
    expectFrame(a, 0, Painting(3, 1).fill(0, 0, 1, 1, kRed).fill(1, 0, 1, 1, kBlue).fill(2, 0, 1, 1, kRed));
    expectFrame(a, 1, Painting(3, 1).fill(0, 0, 2, 1, kGreen).fill(2, 0, 1, 1, kRed));
}

std::vector<Rgba> paletteRgba()
{
    std::vector<Rgba> table;
    for (const Colour& c : palette()) table.push_back(rgba(c));
    return table;
}

TEST(Aseprite, IndexedSpritesGiveIndexedFrames)
{
    // This is the case where indices can be kept: each pixel shown is exactly one entry of the
    // palette.
    const formats::Animation a = readWell(indexedSprite());
    ASSERT_EQ(a.frames.size(), 1u);
    const formats::Picture& p = a.frames[0];
    ASSERT_TRUE(p.indexed);
    // The background draws the transparent index 1; the layer above does not.
    EXPECT_EQ(p.indices, (std::vector<std::uint8_t>{2, 1, 1, 1, 1, 3, 1, 0}));
    // Entry 1 stays the opaque red of the file although it is the transparent index, since the
    // background draws it as a colour. When pixels are left empty instead, that entry becomes
    // transparent, as the next test shows.
    EXPECT_EQ(p.table, paletteRgba());
    // An indexed frame has its pixels in `indices` and `table` alone; a coloured one has them in
    // `colours`.
    EXPECT_TRUE(p.colours.empty());
    EXPECT_NE(a.kind.find("indexé (5 couleurs), images indexées"), std::string::npos) << a.kind;
}

TEST(Aseprite, EmptyPixelsOfAnIndexedFrameTakeTheTransparentIndex)
{
    const formats::Animation a = readWell(indexedHoles());
    const formats::Picture& p = a.frames[0];
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ(p.indices, (std::vector<std::uint8_t>{1, 2, 4}));
    ASSERT_EQ(p.table.size(), 5u);
    // The empty pixel needs an index of its own, and the transparent index is the one nobody draws
    // here, so its entry loses its opacity in the table.
    EXPECT_EQ(p.table[1].alpha, 0);
    EXPECT_EQ(p.table[4], (Rgba{255, 255, 255, 100}));  // a translucent entry over nothing is still itself
    EXPECT_TRUE(p.alpha);
}

TEST(Aseprite, ATransparentIndexPastThePaletteLeavesTheEntriesBetweenOpaqueBlack)
{
    Sprite s = indexedHoles();
    s.transparentIndex = 9;
    // The palette has entries 0 to 4. Index 9 is the transparent one and index 7 lies in the gap
    // between.
    s.frames[0].cels[0].image.bytes = {9, 7, 2};
    const formats::Picture p = readWell(s).frames[0];
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ(p.indices, (std::vector<std::uint8_t>{9, 7, 2}));
    // The table grows from 5 to 10 entries so that index 9 has one. Entries 5 to 8 are filled in,
    // which is why the pixel of index 7 reads as opaque black and not past the end.
    ASSERT_EQ(p.table.size(), 10u);
    EXPECT_EQ(shown(p), (std::vector<Rgba>{{0, 0, 0, 0}, {0, 0, 0, 255}, rgba(kGreen)}));
}

TEST(Aseprite, IndexedSpritesWhoseColoursMixGiveColours)
{
    // Each change makes a blended colour that no palette entry holds, such as {130, 45, 135}, so
    // the frame can no longer be given as indices.
    struct Case {
        const char* what;
        std::function<void(Sprite&)> change;
        std::vector<Rgba> expected;
    };
    const Rgba red = rgba(kRed), green = rgba(kGreen), blue = rgba(kBlue);
    const Case cases[] = {
        // Blue and black at 128 over red: 220 + (40 - 220) x 128/255 = 130, ...
        {"layer opacity", [](Sprite& s) { s.layers[1].opacity = 128; },
         {green, red, red, red, red, {130, 45, 135, 255}, red, {110, 15, 20, 255}}},
        // White at alpha 100 over red: 220 + 35 x 100/255 = 233, ...
        {"translucent entry over a pixel",
         [](Sprite& s) { s.frames[0].cels[1].image.bytes[3] = 4; },
         {green, red, red, red, red, blue, red, {233, 118, 124, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sprite for each case, so that one change does not carry over into the next.
        Sprite s = indexedSprite();
        c.change(s);
        const formats::Animation a = readWell(s);
        ASSERT_EQ(a.frames.size(), 1u);
        // One mixed pixel is enough to turn the whole frame into colours, the unmixed pixels
        // included.
        EXPECT_FALSE(a.frames[0].indexed);
        EXPECT_EQ(a.frames[0].colours, c.expected);
        EXPECT_NE(a.kind.find("images en couleurs RGBA"), std::string::npos) << a.kind;
    }
}

TEST(Aseprite, TheTransparentIndexDrawnAndLeftEmptyGivesColours)
{
    // Frame 0's background draws index 1, frame 1 leaves pixels empty: one
    // table cannot say both.
    Sprite s = indexedSprite();
    // The new frame holds the upper cel alone, so the rest of its canvas is empty. The braces
    // build it with a copy of the cel before push_back moves the existing frames to make room.
    s.frames.push_back({.cels = {s.frames[0].cels[1]}});
    const formats::Animation a = readWell(s);
    ASSERT_EQ(a.frames.size(), 2u);
    // Frame 0 would still fit a table on its own, but the choice between indices and colours is
    // made for the whole animation, so both frames change.
    EXPECT_FALSE(a.frames[0].indexed);
    EXPECT_FALSE(a.frames[1].indexed);
    // The same place in both frames: in the first, index 1 is drawn and is red; in the second,
    // nothing is drawn there.
    EXPECT_EQ(a.frames[0].at(1, 0), rgba(kRed));
    EXPECT_EQ(a.frames[1].at(1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(a.frames[1].at(1, 1), rgba(kBlue));
}

TEST(Aseprite, GreySpritesGiveGreyColours)
{
    const formats::Animation a = readWell(greySprite());
    // One grey value is repeated for red, green and blue, so the frames have the same colours as
    // those of an RGBA sprite.
    EXPECT_EQ(a.frames[0].colours, (std::vector<Rgba>{{10, 10, 10, 255}, {200, 200, 200, 255}, {250, 250, 250, 255}}));
    EXPECT_NE(a.kind.find("niveaux de gris"), std::string::npos) << a.kind;
}

// The pattern tile turned by hand: the diagonal flip (rows become columns)
// first, then the horizontal and the vertical ones.
std::function<Colour(int, int)> turned(bool x, bool y, bool diagonal)
{
    // Rows first, then columns, while the returned function takes the column first, as put() calls
    // it. The order of the steps matters: with `diagonal` and `x`, the top left pixel shows the
    // tile's bottom left one, a quarter turn clockwise. Flipping before the diagonal would bring
    // up the top right one instead, a turn the other way.
    std::vector<std::vector<Colour>> rows(3, std::vector<Colour>(3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pattern(c, r);
    if (diagonal) {
        // The rows are read from the unchanged original while the copy is filled; swapping in
        // place by this double loop would exchange each pair twice and undo itself.
        auto t = rows;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) t[r][c] = rows[c][r];
        rows = t;
    }
    if (x)
        for (auto& row : rows) std::reverse(row.begin(), row.end());
    if (y) std::reverse(rows.begin(), rows.end());
    // Captured by value, because `rows` ends with this function and the returned one is called
    // later.
    return [rows](int c, int r) { return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
}

TEST(Aseprite, TilemapsDrawTheirTilesFlipped)
{
    const formats::Animation a = readWell(tilemap());
    ASSERT_EQ(a.frames.size(), 2u);
    // The map lies at (-1, 1) with cells of 3x3, so its columns start at -1, 2, 5 and 8 and its
    // rows at 1 and 4. The first column loses a pixel at the canvas edge, the last ends exactly at
    // 11. The cell at (5, 4) is not painted: nothing is drawn there.
    Painting first(11, 7);
    first.put(-1, 1, 3, 3, turned(false, false, false)).put(2, 1, 3, 3, turned(true, false, false));
    first.put(5, 1, 3, 3, turned(false, true, false)).put(8, 1, 3, 3, turned(false, false, true));
    first.put(-1, 4, 3, 3, turned(true, true, false)).put(2, 4, 3, 3, turned(true, false, true));
    first.fill(8, 4, 3, 3, kGreen);
    expectFrame(a, 0, first);
    // The second frame has its map at the origin, with nothing in the cell between the two tiles.
    expectFrame(a, 1, Painting(11, 7).put(0, 0, 3, 3, turned(false, true, false)).fill(6, 0, 3, 3, kGreen));
}

TEST(Aseprite, TilesOfAnIndexedSpriteLeaveTheTransparentIndexOut)
{
    // Transparent index 1 appears inside a tile here. Tile 1 holds the indices 1 and 3: its first
    // pixel lets the background's 2 through and its second covers it, hence {2, 3}.
    Sprite s{.width = 2, .height = 1, .depth = Depth::indexed, .transparentIndex = 1, .palette = palette()};
    s.tilesets = {{.tileWidth = 2, .tileHeight = 1,
                   .tiles = {asefile::indexed(2, 1, [](int, int) { return 1; }),
                             asefile::indexed(2, 1, [](int x, int) { return x ? 3 : 1; })}}};
    s.layers = {{.name = "Fond", .background = true}, {.name = "Carte", .type = LayerType::tilemap}};
    s.frames = {{.cels = {{.layer = 0, .image = asefile::indexed(2, 1, [](int, int) { return 2; })},
                          {.layer = 1, .kind = CelKind::tilemap, .tilemap = {.columns = 1, .rows = 1, .tiles = {1}}}}}};
    const formats::Animation a = readWell(s);
    // Tiles that only cover or leave out whole pixels mix no colours, so the frame can stay
    // indexed.
    ASSERT_TRUE(a.frames[0].indexed);
    EXPECT_EQ(a.frames[0].indices, (std::vector<std::uint8_t>{2, 3}));
}

TEST(Aseprite, OldPaletteChunksGiveThePalette)
{
    // The VGA's levels, which 6 bits hold exactly.
    const std::vector<Colour> vga = {{0, 0, 0, 255}, {0, 0, 168, 255}, {84, 252, 84, 255}, {252, 252, 252, 255}};
    // The chunk with 6-bit levels counts to 63 and the reader spreads that over 0 to 255: 168 is
    // level 42, and 42 x 255 / 63 = 170; 84 is level 21 and gives 85; 252 is level 63 and gives
    // 255. The other old chunk holds 8-bit levels, which come back as they were.
    const std::vector<Rgba> expected = {{0, 0, 0, 255}, {0, 0, 170, 255}, {85, 255, 85, 255}, {255, 255, 255, 255}};
    for (const auto kind : {asefile::PaletteChunk::old, asefile::PaletteChunk::old6Bits}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Sprite s{.width = 4, .height = 1, .depth = Depth::indexed, .palette = vga, .paletteChunk = kind};
        s.layers = {{.name = "Fond", .background = true}};
        s.frames = {{.cels = {{.image = asefile::indexed(4, 1, [](int x, int) { return x; })}}}};
        const formats::Animation a = readWell(s);
        ASSERT_TRUE(a.frames[0].indexed);
        EXPECT_EQ(a.frames[0].indices, (std::vector<std::uint8_t>{0, 1, 2, 3}));
        if (kind == asefile::PaletteChunk::old6Bits) EXPECT_EQ(a.frames[0].table, expected);
        else EXPECT_EQ(a.frames[0].table, (std::vector<Rgba>{{0, 0, 0, 255}, {0, 0, 168, 255}, {84, 252, 84, 255}, {252, 252, 252, 255}}));
    }
}

TEST(Aseprite, TheCurrentPaletteChunkOverridesTheOldOnes)
{
    Sprite s = indexedSprite();
    // Both old kinds are added with other colours and other lengths, so a reader that let either
    // through would change the table's contents or its size.
    s.frames[0].extraChunks = {asefile::paletteChunk({kWhite, kWhite, kWhite}, asefile::PaletteChunk::old),
                               asefile::paletteChunk({kYellow}, asefile::PaletteChunk::old6Bits)};
    EXPECT_EQ(readWell(s).frames[0].table, paletteRgba());
}

TEST(Aseprite, APaletteChunkChangesThePaletteFromItsFrameOn)
{
    Sprite s = indexedSprite();
    // Two entries replace five. The chunk gives the palette's new length as well as its colours,
    // so the table of the later frames has two entries.
    s.frames.push_back({.cels = s.frames[0].cels, .extraChunks = {asefile::paletteChunk({kWhite, kYellow})}});
    // This frame has no palette chunk and must go on with the palette of the frame before, not
    // return to the first.
    s.frames.push_back({.cels = s.frames[0].cels});
    const formats::Animation a = readWell(s);
    ASSERT_EQ(a.frames.size(), 3u);
    EXPECT_EQ(a.frames[0].at(1, 0), rgba(kRed));
    EXPECT_EQ(a.frames[1].at(1, 0), rgba(kYellow));
    EXPECT_EQ(a.frames[2].at(1, 0), rgba(kYellow));
    EXPECT_EQ(a.frames[2].table, (std::vector<Rgba>{rgba(kWhite), rgba(kYellow)}));
}

TEST(Aseprite, EitherChunkCountOfTheFrameHeader)
{
    // A frame header has an old 16-bit count of its chunks and a newer 32-bit one. The reader has
    // to find all chunks whichever of the two is filled in.
    for (const auto count : {asefile::ChunkCount::both, asefile::ChunkCount::oldOnly, asefile::ChunkCount::newOnly}) {
        SCOPED_TRACE(static_cast<int>(count));
        Sprite s = layered();
        s.frames[0].count = count;
        expectFrame(readWell(s), 0, layeredShown());
    }
}

TEST(Aseprite, FramesOfMoreThan65535Chunks)
{
    // 70000 chunks of user data, then the cel: the 16-bit count says 0xFFFF.
    Sprite s{.width = 2, .height = 1};
    s.layers = {{.name = "Perso"}};
    s.frames.resize(1);
    // Flags of zero: user data that carries neither text nor colour. The length is given since a
    // literal of zero bytes would make an empty string.
    const std::string userData = asefile::chunk(0x2020, std::string(4, '\0'));
    for (int i = 0; i < 70000; ++i) s.frames[0].extraChunks.push_back(userData);
    // The cel comes last on purpose. A reader that believed the 16-bit count would stop after
    // 65,535 chunks, miss the cel and show an empty frame.
    s.frames[0].extraChunks.push_back(asefile::celChunk({.x = 1, .image = solid(1, 1, kRed)}));
    expectFrame(readWell(s), 0, Painting(2, 1).fill(1, 0, 1, 1, kRed));
}

TEST(Aseprite, TagsAndFrameDurations)
{
    const formats::Animation a = readWell(tagged());
    // 65535 is the most the 16-bit duration can hold and must come through unchanged, not as a
    // negative number.
    EXPECT_EQ(a.durationsMs, (std::vector<int>{50, 70, 120, 65535}));
    using D = formats::Tag::Direction;
    ASSERT_EQ(a.tags.size(), 4u);
    const struct {
        const char* name;
        int first, last;
        D direction;
        int repeat;
    } expected[] = {{"marche", 0, 1, D::forward, 0},
                    {"saut", 2, 3, D::pingPong, 3},
                    {"retour", 1, 3, D::reverse, 1},
                    {"va-et-vient", 0, 3, D::pingPongReverse, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.tags[i].name, expected[i].name);
        EXPECT_EQ(a.tags[i].first, expected[i].first);
        EXPECT_EQ(a.tags[i].last, expected[i].last);
        EXPECT_EQ(a.tags[i].direction, expected[i].direction);
        EXPECT_EQ(a.tags[i].repeat, expected[i].repeat);
    }
    const Colour colours[] = {kRed, kGreen, kBlue, kYellow};
    // Each frame has a colour of its own, so frames given in the wrong order would be seen.
    for (int i = 0; i < 4; ++i) expectFrame(a, i, Painting(2, 2, colours[i]));
}

TEST(Aseprite, FramesOfNoDurationTakeTheHeadersOr100Ms)
{
    Sprite s = tagged();
    // The second frame stores no duration. With the header's speed it lasted 70 ms in the test
    // above; with that at zero too, it falls back to 100. The frames that have a duration of their
    // own keep it.
    s.speed = 0;
    EXPECT_EQ(readWell(s).durationsMs, (std::vector<int>{50, 100, 120, 65535}));
}

TEST(Aseprite, ChunksThatDrawNothingAreSkipped)
{
    Sprite s = layered();
    // A string as the format writes it: a 16-bit length, 4, then the bytes without a final zero.
    // The explicit 2 keeps the zero byte of the length.
    const std::string text = std::string("\x04\x00", 2) + "note";
    // One chunk of each kind that has no pixels to draw, and one of an unknown type. A chunk
    // states its own size, which lets the reader step over what it does not know.
    s.frames[0].extraChunks = {
        asefile::chunk(0x2020, std::string("\x01\x00\x00\x00", 4) + text),  // user data
        asefile::chunk(0x2006, std::string(36, '\x01')),                     // cel extra
        asefile::chunk(0x2007, std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16)),
        asefile::chunk(0x2008, std::string(12, '\0')),                                         // external files
        asefile::chunk(0x2022, std::string(12, '\0') + text + std::string(20, '\0')),  // a slice
        asefile::chunk(0x2016, std::string(12, '\0') + text),                                  // a mask
        asefile::chunk(0x7777, "?"),
    };
    expectFrame(readWell(s), 0, layeredShown());
}

TEST(Aseprite, GroupsCompositedOnTheirOwnAtTheirOpacity)
{
    // The group's white and red at 128 over black: 255 x 128/255 = 128, 220 x 128/255 = 110.4...
    expectFrame(readWell(groupOpacity(true)), 0, Painting(2, 1).fill(0, 0, 1, 1, {128, 128, 128, 255}).fill(1, 0, 1, 1, {110, 15, 20, 255}));
    // Without header flag 2 a group has no opacity; without flag 1 no layer has.
    expectFrame(readWell(groupOpacity(false)), 0, Painting(2, 1, kWhite).fill(1, 0, 1, 1, kRed));
    // Flag 1 off outweighs flag 2: the group is still composited on its own, but at full opacity,
    // so its pixels come out as they are.
    Sprite s = groupOpacity(true);
    s.layerOpacityValid = false;
    expectFrame(readWell(s), 0, Painting(2, 1, kWhite).fill(1, 0, 1, 1, kRed));
}

TEST(Aseprite, OtherBlendModesAreRefusedNamingTheLayerAndTheMode)
{
    // The layers by index are Perso 1, Corps 2, Cache 3 and Yeux 5. Only a mode that would affect
    // the picture is refused, so the cases come in pairs: the same kind of change on a layer that
    // is drawn and on one that is not.
    struct Case {
        std::function<void(Sprite&)> change;
        const char* refusal;  // nothing: read
    };
    const Case cases[] = {
        {[](Sprite& s) { s.layers[2].blendMode = 1; }, "le calque « Corps » est en mode de fusion Multiply"},
        {[](Sprite& s) { s.layers[5].blendMode = 6; }, "le calque « Yeux » est en mode de fusion Color Dodge"},
        {[](Sprite& s) { s.layers[5].blendMode = 40; }, "mode de fusion inconnu (40)"},
        // Hidden or left out, a layer's mode is no matter.
        {[](Sprite& s) { s.layers[3].blendMode = 2; }, nullptr},
        {[](Sprite& s) { s.layers[2].blendMode = 2, s.layers[2].visible = false; }, nullptr},
        // A group's, when groups are composited on their own.
        {[](Sprite& s) { s.layers[1].blendMode = 2; }, nullptr},
        {[](Sprite& s) { s.layers[1].blendMode = 2, s.groupsComposited = true; }, "le groupe « Perso » est en mode de fusion Screen"},
    };
    for (const Case& c : cases) {
        Sprite s = layered();
        c.change(s);
        const formats::AnimationRead r = read(asefile::write(s));
        if (!c.refusal) {
            EXPECT_FALSE(r.refusal) << *r.refusal;
            continue;
        }
        ASSERT_TRUE(r.refusal) << c.refusal;
        EXPECT_NE(r.refusal->find(c.refusal), std::string::npos) << *r.refusal;
        // The closing sentence is expected in every refusal here, for the unknown mode 40 as well
        // as for the named ones.
        EXPECT_NE(r.refusal->find("seul le mode Normal est pris en charge"), std::string::npos) << *r.refusal;
    }
}

TEST(Aseprite, EveryCutOfAFileIsRefused)
{
    // These four fixtures take the cuts through links, tiles, palettes and tags as well as pixels.
    for (const Sprite& s : {linked(), tilemap(), indexedSprite(), tagged()}) {
        const std::string file = asefile::write(s);
        // Each length from 0 up to one byte short of the whole. Some cuts fall exactly between two
        // chunks or two frames, where nothing read so far is broken; only the counts in the
        // headers show that something is absent.
        for (std::size_t n = 0; n < file.size(); ++n) {
            const formats::AnimationRead r = read(file.substr(0, n));
            ASSERT_TRUE(r.refusal) << "cut at " << n << " of " << file.size();
            EXPECT_FALSE(r.refusal->empty());
            EXPECT_TRUE(r.animation.frames.empty());
        }
    }
}

// Overwrites bytes of a finished file, lowest byte first for a number of several bytes, as the
// format stores them. `file` is a copy, so one original serves many cases. at() throws past the
// end, so a wrong offset stops the test and does not lengthen the file.
std::string patched(std::string file, std::size_t at, std::initializer_list<int> bytes)
{
    for (const int b : bytes) file.at(at++) = static_cast<char>(b);
    return file;
}

// The first chunk of the first frame, after the header and the frame's.
constexpr std::size_t kFirstChunk = 144;

// The counterpart of patched(): the sprite is changed before it is written, so sizes and counts
// that the writer works out still agree and only the chosen fault is left for the reader to meet.
std::string written(const std::function<void(Sprite&)>& change, Sprite s = linked())
{
    change(s);
    return asefile::write(s);
}

TEST(Aseprite, BrokenFilesAreRefusedWithTheirReason)
{
    const std::string file = asefile::write(linked());
    // The compressed pixels of the red square, made again here to find where they lie in the file.
    // This relies on the writer compressing the same bytes to the same stream.
    const std::string stream = asefile::compressed(solid(2, 2, kRed).bytes);
    const std::size_t streamAt = file.find(stream);
    // Checked at once because the cases below add to this position, and npos would wrap round to
    // an offset near the start.
    ASSERT_NE(streamAt, std::string::npos);
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
        // The default suits most cases; those with {4, 4, 16} allow 4 x 16 = 64 pixels for all
        // frames together, so five frames of 4x4 make 80 and are refused.
        formats::PictureLimits limits = kLimits;
    };
    // Header offsets patched: 6 frame count, 8 width, 12 depth; in the first frame, 128 size, 132
    // magic number, 140 chunk count. The cel has 2 x 2 x 4 = 16 bytes: a width of 3 asks for 24, a
    // width of 1 for 8. Inverting the stream's last byte leaves the pixels intact and spoils only
    // the checksum behind them. The old palette chunk skips 255 entries and then gives 2, so the
    // second would be entry 256.
    const Case cases[] = {
        {"a bitmap", "BM" + std::string(200, '\0'), "ce n'est pas un fichier Aseprite"},
        {"short header", file.substr(0, 100), "fichier tronqué : 100 octets, l'en-tête d'un fichier Aseprite en a 128"},
        {"depth", patched(file, 12, {24, 0}), "profondeur de 24 bits inconnue"},
        {"no width", patched(file, 8, {0, 0}), "image de 0x4 : vide"},
        {"no frame", patched(file, 6, {0, 0}), "le fichier n'a aucune image"},
        {"frames missing", patched(file, 6, {4, 0}), "fichier tronqué : " + std::to_string(file.size()) + " octets, l'image 3 (sur 4) manque"},
        {"huge canvas, header alone", patched(file.substr(0, 128), 8, {0xff, 0xff, 0xff, 0xff}), "image de 65535x65535 : trop grande"},
        {"frame magic", patched(file, 132, {0, 0}), "l'image 0 (sur 3) n'a pas d'en-tête d'image à l'octet 128"},
        {"frame past the end", patched(file, 128, {0, 0, 1, 0}), "fichier tronqué"},
        {"frame shorter than its header", patched(file, 128, {15, 0, 0, 0}), "moins que son en-tête"},
        {"chunks missing", patched(file, 140, {50, 0, 0, 0}), "l'image 0 (sur 3) annonce 50 blocs mais n'en contient que"},
        {"chunk shorter than its header", patched(file, kFirstChunk, {5, 0, 0, 0}), "bloc 0 de l'image 0 : taille de 5 octets"},
        {"chunk past its frame", patched(file, kFirstChunk, {0, 1, 0, 0}), "bloc 0 de l'image 0 : ses 256 octets dépassent la fin de l'image"},
        {"field past its chunk", patched(file, kFirstChunk, {6, 0, 0, 0}), "bloc 0 de l'image 0 : bloc trop court"},
        {"zlib checksum", patched(file, streamAt + stream.size() - 1, {~stream.back() & 0xff}), "données compressées corrompues (zlib)"},
        {"zlib stream cut", patched(file, streamAt + 3, {0xff, 0xff, 0xff}), "données compressées"},
        {"cel wider than its pixels", written([](Sprite& s) { s.frames[0].cels[1].image.width = 3; }),
         "données compressées trop courtes : 16 octets sur 24 attendus"},
        {"cel narrower than its pixels", written([](Sprite& s) { s.frames[0].cels[1].image.width = 1; }),
         "données compressées plus longues que les 8 octets attendus"},
        {"raw cel short", written([](Sprite& s) { s.frames[0].cels[1].kind = CelKind::raw, s.frames[0].cels[1].image.height = 3; }),
         "pixels tronqués (16 octets sur 24)"},
        {"cel type", written([](Sprite& s) { s.frames[0].cels[1].kind = static_cast<CelKind>(7); }), "est d'un type inconnu (7)"},
        {"layer type", written([](Sprite& s) { s.layers[1].type = static_cast<LayerType>(5); }), "le calque « Balle » est d'un type inconnu (5)"},
        {"layer level", written([](Sprite& s) { s.layers[1].childLevel = 2; }), "le calque « Balle » est au niveau 2 sans groupe"},
        {"cel on a missing layer", written([](Sprite& s) { s.frames[2].cels[0].layer = 5; }), "un cel de l'image 2 est sur le calque 5, le fichier en a 2"},
        {"cel on a group", written([](Sprite& s) { s.layers[0].type = LayerType::group; }), "est sur le groupe « Fond »"},
        {"two cels for a layer", written([](Sprite& s) { s.frames[1].cels[1].layer = 0; }), "l'image 1 a deux cels pour le calque 0"},
        {"links that loop", written([](Sprite& s) { s.frames[0].cels[1] = {.layer = 1, .kind = CelKind::linked, .linkedFrame = 2}; }),
         "les liens font une boucle"},
        {"link to a missing frame", written([](Sprite& s) { s.frames[1].cels[1].linkedFrame = 9; }), "renvoie à l'image 9, le fichier en a 3"},
        {"link to a frame with no cel", written([](Sprite& s) { s.frames[0].cels.pop_back(); }), "renvoie à l'image 0, sans cel pour ce calque"},
        {"tag past the frames", written([](Sprite& s) { s.tags = {{.name = "marche", .to = 3}}; }),
         "l'étiquette « marche » va de l'image 0 à l'image 3, le fichier en a 3"},
        {"tag backwards", written([](Sprite& s) { s.tags = {{.name = "marche", .from = 2, .to = 1}}; }), "l'étiquette « marche » va de l'image 2"},
        {"tag direction", written([](Sprite& s) { s.tags = {{.name = "marche", .direction = 4}}; }), "un sens de lecture inconnu (4)"},
        {"palette range", written([](Sprite& s) { s.frames[1].extraChunks = {asefile::chunk(0x2019, std::string("\x02\0\0\0\x01\0\0\0\x02\0\0\0", 12) + std::string(8, '\0'))}; }),
         "palette de 2 couleurs changée de 1 à 2"},
        {"old palette past 256", written([](Sprite& s) { s.frames[0].extraChunks = {asefile::chunk(0x0004, std::string("\x01\x00\xff\x02", 4) + std::string(6, '\0'))}; }),
         "couleur 256 au-delà des 256 d'une palette"},
        {"cel over the limits", written([](Sprite& s) { s.frames[0].cels[1].image = solid(5, 1, kRed); }),
         "le cel du calque 1 dans l'image 0 : image de 5x1 : trop grande", {4, 4, 16}},
        {"frames over the limits", written([](Sprite& s) { s.frames.insert(s.frames.end(), 2, s.frames[0]); }),
         "5 images de 4x4 : trop de pixels en tout (au plus 64)", {4, 4, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const formats::AnimationRead r = read(c.file, {}, c.limits);
        ASSERT_TRUE(r.refusal);
        EXPECT_NE(r.refusal->find(c.reason), std::string::npos) << *r.refusal;
        // A refusal comes with no frames, even when the fault lies in a late frame and the earlier
        // ones were readable.
        EXPECT_TRUE(r.animation.frames.empty());
    }
}

TEST(Aseprite, BrokenTilemapsAreRefused)
{
    // The changes start from tilemap(), whose layers are "Carte" (0) and "Carte16" (1). Its first
    // tileset has 3 tiles, numbered 0 to 2, so tile 3 is the first one that does not exist.
    struct Case {
        const char* what;
        std::function<void(Sprite&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"missing tileset", [](Sprite& s) { s.layers[1].tileset = 3; }, "le calque « Carte16 » prend ses tuiles du jeu 3, que le fichier n'a pas"},
        {"two tilesets of an id", [](Sprite& s) { s.tilesets[1].id = 7; }, "deux jeux de tuiles ont le numéro 7"},
        {"tile past the tileset", [](Sprite& s) { s.frames[0].cels[0].tilemap.tiles[7] = 3; }, "le calque « Carte » pose la tuile 3, son jeu de tuiles n'en a que 3"},
        {"external tiles", [](Sprite& s) { s.tilesets[0].external = true; }, "le calque « Carte » prend ses tuiles dans un autre fichier"},
        {"bits per tile", [](Sprite& s) { s.frames[1].cels[0].tilemap.bitsPerTile = 12; }, "tuiles de 12 bits (8, 16 ou 32 bits)"},
        {"tilemap on an image layer", [](Sprite& s) { s.layers[0].type = LayerType::image; }, "est une carte de tuiles sur le calque d'image « Carte »"},
        {"image on a tilemap layer", [](Sprite& s) { s.frames[1].cels[0] = {.layer = 1, .image = solid(1, 1, kRed)}; },
         "est une image sur le calque de tuiles « Carte16 »"},
        {"diagonal flip of a tile that is not square",
         [](Sprite& s) {
             // The tileset's height and its tiles' pixels change together, so that the sizes still
             // agree and the shape alone is at fault: a tile of 3x1 turned on its diagonal would
             // be 1x3 and no longer fit its cell.
             s.tilesets[0].tileHeight = 1;
             for (auto& tile : s.tilesets[0].tiles) tile = solid(3, 1, kRed);
         },
         "le calque « Carte » retourne en diagonale une tuile de 3x1, qui n'est pas carrée"},
        {"empty tiles", [](Sprite& s) { s.tilesets[0] = {.id = 7, .tiles = {solid(0, 0, kRed)}}; }, "le jeu de tuiles « Tuiles » a des tuiles vides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite s = tilemap();
        c.change(s);
        const formats::AnimationRead r = read(asefile::write(s));
        ASSERT_TRUE(r.refusal);
        EXPECT_NE(r.refusal->find(c.reason), std::string::npos) << *r.refusal;
    }
}

TEST(Aseprite, TilesetsOverTheLimitsAreRefusedBeforeTheirPixels)
{
    // The canvas of 11x7 fits these limits. The tileset's three tiles of 3x3 are held as one strip
    // of 3x9, and its height of 9 is past 8, though its 27 pixels are well under 100.
    const formats::AnimationRead r = read(asefile::write(tilemap()), {}, {11, 8, 100});
    ASSERT_TRUE(r.refusal);
    EXPECT_NE(r.refusal->find("le jeu de tuiles « Tuiles » : image de 3x9 : trop grande"), std::string::npos) << *r.refusal;
}

TEST(Aseprite, WhatAFileMakesTheReaderDrawIsBounded)
{
    // Four frames of 16x16, each of 20 layers over the whole canvas: 20480
    // pixels drawn, past 64 canvases of the limits' 256 pixels.
    Sprite s{.width = 16, .height = 16};
    for (int l = 0; l < 20; ++l) s.layers.push_back({.name = "L" + std::to_string(l)});
    s.frames.resize(4);
    for (int l = 0; l < 20; ++l) s.frames[0].cels.push_back({.layer = l, .image = solid(16, 16, kRed)});
    // Only frame 0 stores pixels; the others link to them. The file stays small while the drawing
    // grows with each link, so the bound has to count pixels drawn and not pixels stored.
    for (int f = 1; f < 4; ++f)
        for (int l = 0; l < 20; ++l) s.frames[static_cast<std::size_t>(f)].cels.push_back({.layer = l, .kind = CelKind::linked});
    const std::string file = asefile::write(s);
    // 64 x 1024 = 65,536 pixels may be drawn, more than the 20,480 asked for.
    EXPECT_FALSE(read(file, {}, {16, 16, 1024}).refusal);
    // 64 x 256 = 16,384 is less than 20,480. The four frames hold 4 x 256 = 1024 pixels, exactly
    // what the limits allow for frames, so it is the drawing that is refused here and not their
    // size.
    const formats::AnimationRead r = read(file, {}, {16, 16, 256});
    ASSERT_TRUE(r.refusal);
    EXPECT_NE(r.refusal->find("le fichier demande trop de calcul"), std::string::npos) << *r.refusal;
}

TEST(Aseprite, GroupsNestedTensOfThousandsDeepAreComposited)
{
    // 30,000 groups, each a canvas of its own: the deepest at opacity 128
    // over nothing, its white comes up through all the others at alpha 128.
    Sprite s = nestedGroups(30000, 1, true);
    // The innermost group. Its opacity must be applied once and pass unchanged through the 29,999
    // around it; a rounding error at each level would add up to a visible difference.
    s.layers[29999].opacity = 128;
    // A depth like this also requires the reader to do without a call for each level, which could
    // exhaust the stack.
    expectFrame(readWell(s), 0, Painting(1, 1, {255, 255, 255, 128}));
    // A canvas a level: past four canvases of the limits' pixels, refused before any is made.
    const formats::AnimationRead r = read(asefile::write(s), {}, {64, 64, 4096});
    ASSERT_TRUE(r.refusal);
    EXPECT_NE(r.refusal->find("groupes imbriqués sur 30000 niveaux : trop de mémoire pour les composer"), std::string::npos)
        << *r.refusal;
}

TEST(Aseprite, LayersChosenUnderTensOfThousandsOfNestedGroups)
{
    // 65,534 groups G0 to G65533, each in the one before, over 65,535 layers
    // P0 to P65534 in the deepest, of which P0 alone draws.
    struct Case {
        const char* what;
        bool hiddenGroup;  // G40000 hidden
        formats::LayerChoice choice;
        bool drawn;
    };
    // A name in the first list counts from that layer down: what is hidden above it no longer
    // matters, what is hidden below it still does. So G50000 draws past the hidden G40000, while
    // G30000, which contains it, does not. A group left out hides all it holds, even inside a
    // named one.
    const Case cases[] = {
        {"all shown", false, {}, true},
        {"a group hidden half way", true, {}, false},
        {"a group named below the hidden one", true, {{"G50000"}, {}}, true},
        {"a group named above the hidden one", true, {{"G30000"}, {}}, false},
        {"the layer itself named", true, {{"P0"}, {}}, true},
        {"another layer named", false, {{"P65534"}, {}}, false},
        {"a group left out", false, {{"G1"}, {"G60000"}}, false},
    };
    for (const bool composited : {false, true}) {
        Sprite s = nestedGroups(65534, 65535, composited);
        // Both files are written once for each mode and shared by the cases, as a sprite of this
        // many layers is slow to write. The first must be written before G40000 is hidden.
        const std::string shown = asefile::write(s);
        s.layers[40000].visible = false;
        const std::string hidden = asefile::write(s);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (composited ? ", groups composited" : ""));
            const formats::AnimationRead r = read(c.hiddenGroup ? hidden : shown, c.choice);
            ASSERT_FALSE(r.refusal) << *r.refusal;
            // 65,534 groups and 65,535 layers: all are listed, whatever the choice draws.
            EXPECT_EQ(r.animation.layers.size(), 131069u);
            expectFrame(r.animation, 0, Painting(1, 1, c.drawn ? kWhite : kNone));
        }
    }
}

TEST(Aseprite, APaletteKeepsItsFirst256EntriesInEveryFrame)
{
    // 4,096 frames, each making the palette 65,536 entries long and changing entry 1.
    const formats::Animation a = readWell(paletteFrames(4096, 65536));
    ASSERT_EQ(a.frames.size(), 4096u);
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        ASSERT_TRUE(a.frames[i].indexed);
        // An index is one byte, so entries past 255 can never be shown. Keeping them would cost
        // 65,536 colours in each of 4,096 frames.
        ASSERT_EQ(a.frames[i].table.size(), 256u);
        ASSERT_EQ(a.frames[i].at(0, 0), rgba(paletteFrameColour(static_cast<int>(i))));
    }
    EXPECT_NE(a.kind.find("indexé (256 couleurs)"), std::string::npos) << a.kind;
    // A palette of 300 entries given whole: its first 256 are the table.
    Sprite s = indexedSprite();
    // The cast makes the red of entry 256 wrap round to 0, which does no harm: entries 256 to 299
    // are those expected to be dropped. Half of 299 is 149, so the green does not wrap.
    for (int i = 5; i < 300; ++i) s.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2), 9, 255});
    std::vector<Rgba> first;
    for (std::size_t i = 0; i < 256; ++i) first.push_back(rgba(s.palette[i]));
    EXPECT_EQ(readWell(s).frames[0].table, first);
}

// An indexed frame carries a palette of 256 entries whatever its pixels: a
// file of many frames of one pixel is held to what their palettes take,
// four canvases of the largest size as for any frames, and a coloured one to
// its pixels alone.
TEST(Aseprite, IndexedFramesCostTheirPalettesHoweverFewTheirPixels)
{
    // Four canvases of 4096 make 16,384 pixels, and 16,384 / 256 = 64. A 65th palette would bring
    // the total to 16,640.
    const formats::PictureLimits small{64, 64, 4096};  // 16,384 pixels of frames: 64 palettes
    EXPECT_FALSE(read(asefile::write(paletteFrames(64, 256)), {}, small).refusal);
    const formats::AnimationRead over = read(asefile::write(paletteFrames(65, 256)), {}, small);
    ASSERT_TRUE(over.refusal);
    // The whole message is compared, as it has to state the number of frames that would be
    // accepted and not only that there are too many.
    EXPECT_EQ(*over.refusal, "65 images de 1x1 indexées, chacune avec sa palette de 256 couleurs : au plus 64 images");
    EXPECT_FALSE(read(asefile::write(manyTags(4000, 1)), {}, small).refusal) << "RGBA frames have no palette";
}

TEST(Aseprite, WhatAFileClaimsPastWhatItCanShowIsRefusedNamingTheLimit)
{
    // Gives linked() a number of tags over all three frames, then one more with the given name on
    // frame 1. The named tag comes last, so its number equals `tags`: overLinked(1, ...) puts it
    // at 1, the number the refusal must give.
    const auto overLinked = [](int tags, const std::string& name) {
        return written([&](Sprite& s) {
            for (int i = 0; i < tags; ++i) s.tags.push_back({.name = "tout", .to = 2});
            s.tags.push_back({.name = name, .from = 1, .to = 1});
        });
    };
    struct Case {
        const char* what;
        std::string file;
        const char* refusal;  // nothing: read
    };
    // A frame takes at least its 16-byte header, so 65,535 of them need 128 + 16 x 65,535 =
    // 1,048,688 bytes. The count can be refused from the file's size before room is made for any
    // frame. The lengths 255 and 256 stand on the two sides of the limit for names.
    const Case cases[] = {
        {"more frames than the file has bytes for", patched(asefile::write(linked()).substr(0, 200), 6, {0xff, 0xff}),
         "fichier tronqué : 200 octets, ses 65535 images en demandent au moins 1048688"},
        {"400 tags on a frame", overLinked(399, "saut"), nullptr},
        {"a tag name of 255 bytes", overLinked(0, std::string(255, 'x')), nullptr},
        {"a tag name of 256 bytes", overLinked(1, std::string(256, 'x')), "l'étiquette 1 a un nom de 256 octets : au plus 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const formats::AnimationRead r = read(c.file);
        if (!c.refusal) {
            EXPECT_FALSE(r.refusal) << *r.refusal;
            continue;
        }
        ASSERT_TRUE(r.refusal);
        EXPECT_NE(r.refusal->find(c.refusal), std::string::npos) << *r.refusal;
        EXPECT_TRUE(r.animation.frames.empty());
    }
}

TEST(Aseprite, TheCallersRuleHoldsForTheCanvasNotForTilesetsOrCels)
{
    // A screen of 32x32 that the canvas must fit; 40 tiles of 16x16 lie one
    // below the other (16x640), a cel of 40x40 is cut to the canvas.
    formats::PictureLimits screen = kLimits;
    // The caller's own test of a size: a reason to refuse it, or nothing to accept. It comes on
    // top of the numeric limits, which stay those of kLimits and leave room for the strip of
    // tiles.
    screen.rule = [](long width, long height) -> std::optional<std::string> {
        if (width > 32 || height > 32) return "plus grande que l'écran";
        return std::nullopt;
    };
    Sprite s{.width = 32, .height = 32};
    asefile::Tileset tiles{.id = 1, .tileWidth = 16, .tileHeight = 16};
    // Only the last tile is green, at row 39 x 16 = 624 of the strip. The expected green square
    // therefore proves that the strip was read to its end although it is far taller than the
    // screen.
    for (int k = 0; k < 40; ++k) tiles.tiles.push_back(solid(16, 16, k == 39 ? kGreen : kRed));
    s.tilesets = {tiles};
    s.layers = {{.name = "Fond"}, {.name = "Carte", .type = LayerType::tilemap, .tileset = 1}};
    s.frames = {{.cels = {{.layer = 0, .x = -4, .y = -4, .image = solid(40, 40, kBlue)},
                          {.layer = 1, .x = 16, .kind = CelKind::tilemap, .tilemap = {.columns = 1, .rows = 1, .tiles = {39}}}}}};
    const formats::AnimationRead r = read(asefile::write(s), {}, screen);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    expectFrame(r.animation, 0, Painting(32, 32, kBlue).fill(16, 0, 16, 16, kGreen));
    // One row more than the rule allows, with nothing else changed. The caller's text must come
    // back as the refusal, word for word.
    s.height = 33;
    const formats::AnimationRead tall = read(asefile::write(s), {}, screen);
    ASSERT_TRUE(tall.refusal);
    EXPECT_EQ(*tall.refusal, "plus grande que l'écran");
}

}  // namespace

namespace {

// Sets the box alone; pivot and centre keep the values a new SliceKey has, and the tests that need
// others set them afterwards.
formats::SliceKey key(int frame, long x, long y, long w, long h)
{
    formats::SliceKey k;
    k.frame = frame, k.x = x, k.y = y, k.width = w, k.height = h;
    return k;
}

}  // namespace

TEST(Aseprite, SlicesWithTheirKeysPivotCentreAndText)
{
    const formats::Animation a = readWell(sliced());
    ASSERT_EQ(a.slices.size(), 3u);
    const formats::Slice& hit = a.slices[0];
    EXPECT_EQ(hit.name, "Hero Hit");
    EXPECT_FALSE(hit.pivot || hit.nineSlice);
    // Frame 1 has no key of its own, and none is made up for it: the keys stay as the file gives
    // them, each with the frame it starts at.
    EXPECT_EQ(hit.keys, (std::vector<formats::SliceKey>{key(0, 2, 1, 3, 2), key(2, 3, 1, 2, 2)}));
    EXPECT_TRUE(hit.text.empty());
    formats::SliceKey foot = key(0, 2, 1, 3, 2);
    foot.pivotX = 1, foot.pivotY = 2;
    EXPECT_TRUE(a.slices[1].pivot);
    EXPECT_EQ(a.slices[1].keys, std::vector<formats::SliceKey>{foot});
    formats::SliceKey frame = key(0, 2, 1, 3, 2);
    // centreY is left as it was, so a reader that mixed up the order of the centre's four fields
    // would be noticed.
    frame.centreX = 1, frame.centreWidth = 1, frame.centreHeight = 2;
    formats::SliceKey again = frame;
    // The second key differs in its frame alone. It is kept all the same: equal boxes are not
    // merged.
    again.frame = 1;
    EXPECT_TRUE(a.slices[2].nineSlice);
    EXPECT_EQ(a.slices[2].keys, (std::vector<formats::SliceKey>{frame, again}));
    EXPECT_EQ(a.slices[2].text, "bouton");
}

TEST(Aseprite, UserDataGoesToTheSliceJustBeforeItAlone)
{
    // A user data chunk after another chunk (a mask) is that one's; a slice
    // of no key lies nowhere.
    const asefile::Slice box{.name = "Boite", .keys = {{.width = 1, .height = 1}}};
    Sprite s = linked();
    // The order of the chunks is the whole test. The first text follows the mask, so it must not
    // reach "Boite" across it. The second follows "Vide", which has no key and is dropped; its
    // text must vanish with it and not fall back to the last slice kept.
    s.frames[0].extraChunks = {asefile::sliceChunk(box), asefile::chunk(0x2016, std::string(12, '\0') + std::string("\x04\x00note", 6)),
                               asefile::userDataChunk("du masque"), asefile::sliceChunk({.name = "Vide"}),
                               asefile::userDataChunk("rien")};
    const formats::Animation a = readWell(s);
    ASSERT_EQ(a.slices.size(), 1u);
    EXPECT_EQ(a.slices[0].name, "Boite");
    EXPECT_TRUE(a.slices[0].text.empty());
}

TEST(Aseprite, HostileSlicesAreRefusedNamingTheLimit)
{
    const auto withSlices = [](std::vector<std::string> chunks) {
        return written([&](Sprite& s) { s.frames[0].extraChunks = chunks; });
    };
    const asefile::Slice one{.name = "Coup", .keys = {{.width = 2, .height = 2}}};
    // The same slice repeated. Under the limits used below, each slice is counted once per frame
    // against 4 x 256 = 1024: 341 slices on 3 frames make 1023 and pass, 342 make 1026 and do not.
    const auto many = [&](int count) { return withSlices(std::vector<std::string>(static_cast<std::size_t>(count), asefile::sliceChunk(one))); };
    asefile::Slice longName = one, longerName = one, longText = one, backwards = one, past = one, huge = one, far = one;
    longName.name = std::string(255, 'n'), longerName.name = std::string(256, 'n');
    longText.text = std::string(256, 't');
    // Twice the same frame, not a falling one: the keys must rise strictly.
    backwards.keys = {{.frame = 1}, {.frame = 1}};
    // The frames are 0 to 2, so 3 is the first that does not exist.
    past.keys = {{.frame = 3}};
    // An INTEGER holds -32768 to 32767, while the file has 32 bits for these fields. This value
    // and the -40000 below are past the two ends.
    huge.keys = {{.width = 40000, .height = 1}};
    far.keys = {{.x = -40000}};
    struct Case {
        const char* what;
        std::string file;
        const char* refusal;  // nothing: read
    };
    // linked() has three frames of 4x4; under these limits its frames' pixels are 4 x 256.
    const Case cases[] = {
        {"as many slices as the frames' pixels", many(1024 / 3), nullptr},
        {"one more", many(1024 / 3 + 1), "trop de tranches pour 3 images : au plus 341"},
        {"a key count past the frames", withSlices({asefile::sliceChunk(one, 4)}), "a 4 clés : au plus une par image (3)"},
        {"a key count of billions", withSlices({asefile::sliceChunk(one, 0xFFFFFFFF)}), "au plus une par image (3)"},
        {"a name of 255 bytes", withSlices({asefile::sliceChunk(longName)}), nullptr},
        {"a name of 256 bytes", withSlices({asefile::sliceChunk(longerName)}), "la tranche 0 a un nom de 256 octets : au plus 255"},
        {"a text of 256 bytes", withSlices({asefile::sliceChunk(longText), asefile::userDataChunk(longText.text)}),
         "le texte de la tranche « Coup » a 256 octets : au plus 255"},
        {"keys not rising", withSlices({asefile::sliceChunk(backwards)}), "une clé à l'image 1 : les clés vont en montant"},
        {"a key past the frames", withSlices({asefile::sliceChunk(past)}), "une clé à l'image 3"},
        {"a box wider than an INTEGER", withSlices({asefile::sliceChunk(huge)}), "la valeur 40000 dans une clé"},
        {"a box further than an INTEGER", withSlices({asefile::sliceChunk(far)}), "la valeur -40000 dans une clé"},
        {"keys cut short", withSlices({asefile::chunk(0x2022, asefile::sliceChunk(one).substr(6, 30))}), "bloc trop court"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Key counts given as a second argument to sliceChunk replace the true one, so the chunk
        // claims more keys than it holds; the claim must be refused from the number of frames,
        // before any key is read. The last case drops the chunk's 6-byte header and keeps 30 bytes
        // of its data: 18 up to the end of the name, then 12 of the 20 that the key needs.
        const formats::AnimationRead r = read(c.file, {}, {16, 16, 256});
        if (!c.refusal) {
            EXPECT_FALSE(r.refusal) << *r.refusal;
            continue;
        }
        ASSERT_TRUE(r.refusal);
        EXPECT_NE(r.refusal->find(c.refusal), std::string::npos) << *r.refusal;
        // No slice may be left over from those read before the refused one.
        EXPECT_TRUE(r.animation.slices.empty());
    }
}

TEST(Aseprite, ManySlicesOfManyKeysAreRead)
{
    // Eight frames and 64 slices, enough for a slip of a few bytes in one key to upset the slices
    // after it.
    const formats::Animation a = readWell(manySlices(8, 64));
    ASSERT_EQ(a.slices.size(), 64u);
    ASSERT_EQ(a.slices[1].keys.size(), 4u);
    EXPECT_EQ(a.slices[1].keys[3].frame, 7);
    EXPECT_EQ(a.slices[1].keys[3].x, 7);
    // The pivot is signed: read as an unsigned 32-bit number, -7 would be 4,294,967,289.
    EXPECT_EQ(a.slices[1].keys[3].pivotX, -7);
    // Slices with a centre and slices without one have keys of different lengths, so the flags
    // must be taken from each slice and not carried over from the one before.
    EXPECT_TRUE(a.slices[0].nineSlice && !a.slices[1].nineSlice);
}
