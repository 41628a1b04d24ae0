// The image arrays of GET and PUT: their size, GET then PUT on pictures drawn here, the PUT modes,
// and GET, PUT and the pixel reader against a plain reader and writer of the image
// array, one pixel and one bit at a time, written from the layout alone: word 0
// the width, word 1 the height, then for each pixel row four plane rows (plane
// p is bit p of the colour) of INT((W+7)/8) bytes, leftmost pixel in bit 7,
// bytes paired into words low byte first; a word past the array's end is 0.
#include "machine/image_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "machine/int_array.h"
#include "machine/screen.h"
#include "system/failure.h"

namespace {

// A picture as rows of colours, the top row first.
using Picture = std::vector<std::vector<int>>;

// The image array of a picture, built from QuickBASIC's SCREEN 12 layout: the
// width, the height, then for each row four plane rows of INT((W+7)/8) bytes,
// leftmost pixel in bit 7, the bytes paired into words low byte first.
std::vector<std::int16_t> encode(const Picture& picture)
{
    const int height = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
    const int rowBytes = (width + 7) / 8;
    std::vector<std::uint8_t> bytes(4 + 4 * height * rowBytes);
    bytes[0] = width & 0xFF;
    bytes[1] = width >> 8;
    bytes[2] = height & 0xFF;
    bytes[3] = height >> 8;
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 4; ++plane)
            for (int x = 0; x < width; ++x)
                if (picture[y][x] >> plane & 1) bytes[4 + (4 * y + plane) * rowBytes + x / 8] |= 0x80 >> (x % 8);
    std::vector<std::int16_t> words;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
    return words;
}

rt::IntArray arrayOf(const std::vector<std::int16_t>& words)
{
    rt::IntArray array(static_cast<int>(words.size()) - 1);
    for (std::size_t i = 0; i < words.size(); ++i) array[static_cast<int>(i)] = words[i];
    return array;
}

void draw(rt::Screen& screen, int x0, int y0, const Picture& picture)
{
    for (std::size_t y = 0; y < picture.size(); ++y)
        for (std::size_t x = 0; x < picture[y].size(); ++x) screen.pset(x0 + int(x), y0 + int(y), picture[y][x]);
}

// Colour c at (x,y): every colour appears, neighbours differ.
Picture pattern(int width, int height)
{
    Picture picture(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture[y][x] = (x + 5 * y) % 16;
    return picture;
}

void fillBackground(rt::Screen& screen)
{
    for (int y = 0; y < rt::kHeight; ++y)
        for (int x = 0; x < rt::kWidth; ++x) screen.pset(x, y, (3 * x + y) % 16);
}

const Picture k3x2 = {{1, 2, 15}, {8, 0, 5}};
const Picture k9x1 = {{15, 0, 0, 0, 0, 0, 0, 0, 9}};

TEST(ImageArray, SizeOfAnImageArray)
{
    const struct { int width, height; long bytes; } cases[] = {
        {1, 1, 8}, {3, 2, 12}, {8, 1, 8}, {9, 1, 12}, {16, 3, 28}, {17, 3, 40}, {640, 480, 153604},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::imageArrayBytes(c.width, c.height), c.bytes) << c.width << "x" << c.height;
        EXPECT_EQ(rt::imageArrayWords(c.width, c.height), c.bytes / 2) << c.width << "x" << c.height;
    }
}

TEST(ImageArray, GetWritesTheExactLayoutOfOddWidths)
{
    // Worked out by hand from the layout, so that the encoder above is checked too.
    const std::vector<std::int16_t> words3x2 = {3, 2, 0x60A0, 0x2020, 0x0020, static_cast<std::int16_t>(0x8020)};
    const std::vector<std::int16_t> words9x1 = {9, 1, static_cast<std::int16_t>(0x8080), 0x0080, 0x0080,
                                                static_cast<std::int16_t>(0x8080)};
    ASSERT_EQ(encode(k3x2), words3x2);
    ASSERT_EQ(encode(k9x1), words9x1);

    const Picture seventeen = pattern(17, 3);
    for (const Picture* picture : {&k3x2, &k9x1, &seventeen}) {
        const int width = int((*picture)[0].size()), height = int(picture->size());
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        rt::Screen screen;
        fillBackground(screen);
        draw(screen, 600, 470, *picture);
        // Two words more than needed: GET must leave them alone.
        rt::IntArray array(static_cast<int>(rt::imageArrayWords(width, height)) + 1);
        array[array.last() - 1] = 0x1234;
        array[array.last()] = -2;

        rt::getImage(screen, 600, 470, 600 + width - 1, 470 + height - 1, array);

        std::vector<std::int16_t> expected = encode(*picture);
        expected.push_back(0x1234);
        expected.push_back(-2);
        EXPECT_EQ(array.words(), expected);
    }
}

TEST(ImageArray, GetThenPutPsetGivesThePictureBack)
{
    rt::Screen screen;
    const Picture picture = pattern(13, 5);
    draw(screen, 20, 30, picture);
    rt::IntArray array(static_cast<int>(rt::imageArrayWords(13, 5)) - 1);
    rt::getImage(screen, 20, 30, 32, 34, array);

    rt::Screen other;
    fillBackground(other);
    const auto before = other.pixels();
    rt::putImage(other, 300, 200, array, rt::PutMode::Pset);

    for (int y = 0; y < rt::kHeight; ++y)
        for (int x = 0; x < rt::kWidth; ++x) {
            const bool inside = x >= 300 && x < 313 && y >= 200 && y < 205;
            ASSERT_EQ(other.at(x, y), inside ? picture[y - 200][x - 300] : before[y * rt::kWidth + x]) << x << "," << y;
        }
}

TEST(ImageArray, PutModesCombineWithThePicture)
{
    const struct { rt::PutMode mode; const char* name; int (*combine)(int old, int c); } cases[] = {
        {rt::PutMode::Pset, "PSET", [](int, int c) { return c; }},
        {rt::PutMode::Preset, "PRESET", [](int, int c) { return 15 - c; }},
        {rt::PutMode::And, "AND", [](int old, int c) { return old & c; }},
        {rt::PutMode::Or, "OR", [](int old, int c) { return old | c; }},
        {rt::PutMode::Xor, "XOR", [](int old, int c) { return old ^ c; }},
    };
    const Picture picture = pattern(11, 4);
    const rt::IntArray array = arrayOf(encode(picture));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Screen screen;
        fillBackground(screen);
        const auto before = screen.pixels();
        rt::putImage(screen, 50, 60, array, c.mode);
        for (int y = 58; y < 66; ++y)
            for (int x = 48; x < 63; ++x) {
                const int old = before[y * rt::kWidth + x];
                const bool inside = x >= 50 && x < 61 && y >= 60 && y < 64;
                ASSERT_EQ(screen.at(x, y), inside ? c.combine(old, picture[y - 60][x - 50]) : old) << x << "," << y;
            }
    }
}

TEST(ImageArray, PutDrawsOnlyWhatFallsOnTheScreen)
{
    const Picture picture = pattern(5, 4);
    const rt::IntArray array = arrayOf(encode(picture));
    const std::pair<int, int> places[] = {{638, 478}, {-2, -3}, {636, -1}, {-4, 477}, {0, 476},
                                          {700, 10}, {10, -100}, {-100, -100}, {640, 480}, {-5, -4}};
    for (const auto& [px, py] : places) {
        SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
        rt::Screen screen;
        fillBackground(screen);
        auto expected = screen.pixels();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                if (px + x >= 0 && px + x < rt::kWidth && py + y >= 0 && py + y < rt::kHeight)
                    expected[(py + y) * rt::kWidth + px + x] = static_cast<std::uint8_t>(picture[y][x]);

        rt::putImage(screen, px, py, array, rt::PutMode::Pset);

        EXPECT_TRUE(screen.pixels() == expected);
    }
}

TEST(ImageArray, PutOfAShortArrayCountsTheMissingWordsAsZero)
{
    const Picture white(4, std::vector<int>(8, 15));
    const std::vector<std::int16_t> full = encode(white);  // 2 header words, then 2 words a row
    const struct { std::size_t words; int firstRow; } cases[] = {
        {4, 15},  // the whole first row
        {3, 3},   // the first row's planes 0 and 1 only
        {2, 0},   // the header alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        rt::Screen screen;
        screen.fillBox(0, 0, rt::kWidth - 1, rt::kHeight - 1, 7);
        rt::putImage(screen, 100, 100, arrayOf({full.begin(), full.begin() + c.words}), rt::PutMode::Pset);
        for (int y = 99; y < 105; ++y)
            for (int x = 99; x < 109; ++x) {
                const bool inside = x >= 100 && x < 108 && y >= 100 && y < 104;
                const int expected = !inside ? 7 : y == 100 ? c.firstRow : 0;
                ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
            }
    }
}

TEST(ImageArray, PutOfAHeaderBeyondTheArrayIsHarmless)
{
    const struct { std::int16_t width, height; int colour; } cases[] = {
        {32767, 32767, 0},  // draws the screen with colour 0 from words that are not there
        {-5, 3, 7},         // nothing to draw
        {3, -5, 7},
        {0, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        rt::Screen screen;
        screen.fillBox(0, 0, rt::kWidth - 1, rt::kHeight - 1, 7);
        rt::putImage(screen, 0, 0, arrayOf({c.width, c.height}), rt::PutMode::Pset);
        for (const auto pixel : screen.pixels()) ASSERT_EQ(pixel, c.colour);
    }
}

TEST(ImageArray, GetOffTheScreenOrIntoATooSmallArrayIsAFailingService)
{
    rt::Screen screen;
    fillBackground(screen);
    const struct { int x1, y1, x2, y2; int words; } cases[] = {
        {-1, 0, 3, 3, 100}, {0, -1, 3, 3, 100}, {637, 0, 640, 3, 100}, {0, 477, 3, 480, 100},
        {0, 0, 8, 0, static_cast<int>(rt::imageArrayWords(9, 1)) - 1},
        {10, 10, 12, 11, static_cast<int>(rt::imageArrayWords(3, 2)) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" + std::to_string(c.x2) + "," +
                     std::to_string(c.y2) + " into " + std::to_string(c.words) + " words");
        rt::IntArray array(c.words - 1);
        array[0] = 77;
        EXPECT_THROW(rt::getImage(screen, c.x1, c.y1, c.x2, c.y2, array), rt::ServiceFailure);
        EXPECT_EQ(array[0], 77) << "a failed GET leaves the array alone";
    }
}

using Words = std::vector<std::int16_t>;
using Pixels = std::vector<std::uint8_t>;  // 640x480 colour indices, row by row

struct Size {
    int width, height;
};

// Every width from 1 to 40 (each remainder of 8, plane rows of odd and even
// byte counts) and the wide ones, at heights 1, 2 and 7; a few at full height.
std::vector<Size> sizes()
{
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) widths.push_back(w);
    for (const int w : {255, 256, 639, 640}) widths.push_back(w);
    std::vector<Size> all;
    for (const int w : widths)
        for (const int h : {1, 2, 7}) all.push_back({w, h});
    for (const int w : {1, 9, 255, 640}) all.push_back({w, rt::kHeight});
    return all;
}

std::string name(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

int rowBytes(int width) { return (width + 7) / 8; }

long wordsFor(Size s) { return 2 + 2L * s.height * rowBytes(s.width); }

// Byte k of the array as it lies in memory.
int byteAt(const Words& words, long k)
{
    const auto index = static_cast<std::size_t>(k / 2);
    if (index >= words.size()) return 0;
    return static_cast<std::uint16_t>(words[index]) >> (8 * (k % 2)) & 0xFF;
}

int referencePixel(const Words& words, int x, int y)
{
    const int width = words.empty() ? 0 : words[0];
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const long k = 4 + (4L * y + plane) * rowBytes(width) + x / 8;
        if (byteAt(words, k) >> (7 - x % 8) & 1) colour |= 1 << plane;
    }
    return colour;
}

// The words after GET of the rectangle at (left, top) into `words`: the image
// array's words replaced, the ones past it kept.
Words referenceGet(const Pixels& screen, int left, int top, Size s, Words words)
{
    std::vector<std::uint8_t> bytes(2 * wordsFor(s), 0);
    bytes[0] = s.width & 0xFF;
    bytes[1] = s.width >> 8;
    bytes[2] = s.height & 0xFF;
    bytes[3] = s.height >> 8;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int colour = screen[(top + y) * rt::kWidth + left + x];
            for (int plane = 0; plane < 4; ++plane)
                if (colour >> plane & 1) bytes[4 + (4 * y + plane) * rowBytes(s.width) + x / 8] |= 0x80 >> (x % 8);
        }
    for (std::size_t i = 0; 2 * i < bytes.size(); ++i)
        words[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return words;
}

struct Mode {
    rt::PutMode mode;
    const char* name;
    int (*combine)(int old, int c);
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

const Mode kModes[] = {
    {rt::PutMode::Pset, "PSET", [](int, int c) { return c; }},
    {rt::PutMode::Preset, "PRESET", [](int, int c) { return 15 - c; }},
    {rt::PutMode::And, "AND", [](int old, int c) { return old & c; }},
    {rt::PutMode::Or, "OR", [](int old, int c) { return old | c; }},
    {rt::PutMode::Xor, "XOR", [](int old, int c) { return old ^ c; }},
};

// PUT at (left, top): every pixel of the picture that falls on the screen.
// Returns how many were drawn.
long referencePut(Pixels& screen, int left, int top, const Words& words, const Mode& mode)
{
    const int width = words.size() > 0 ? words[0] : 0, height = words.size() > 1 ? words[1] : 0;
    long drawn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= rt::kWidth || sy >= rt::kHeight) continue;
            std::uint8_t& pixel = screen[sy * rt::kWidth + sx];
            pixel = static_cast<std::uint8_t>(mode.combine(pixel, referencePixel(words, x, y)));
            ++drawn;
        }
    return drawn;
}

rt::Screen randomScreen(std::mt19937& random)
{
    rt::Screen screen;
    for (int y = 0; y < rt::kHeight; ++y)
        for (int x = 0; x < rt::kWidth; ++x) screen.pset(x, y, static_cast<int>(random() % 16));
    return screen;
}

Words randomWords(std::mt19937& random, long count)
{
    Words words(static_cast<std::size_t>(count));
    for (auto& word : words) word = static_cast<std::int16_t>(random());
    return words;
}

// Image arrays of size `s` whose plane bytes are random, unused bits included:
// whole with garbage after it, one word short, cut inside a plane row, and the
// header alone.
std::vector<std::pair<std::string, Words>> putArrays(std::mt19937& random, Size s)
{
    Words whole = randomWords(random, wordsFor(s) + 3);
    whole[0] = static_cast<std::int16_t>(s.width);
    whole[1] = static_cast<std::int16_t>(s.height);
    const auto first = [&](long count) { return Words(whole.begin(), whole.begin() + count); };
    return {{"whole, garbage after it", whole},
            {"one word short", first(wordsFor(s) - 1)},
            {"cut inside", first(2 + (wordsFor(s) - 2) / 3)},
            {"header alone", first(2)}};
}

TEST(ImageArrayReference, GetWritesWhatTheLayoutSays)
{
    std::mt19937 random(12);
    const rt::Screen screen = randomScreen(random);
    const Pixels pixels(screen.pixels().begin(), screen.pixels().end());
    for (const Size s : sizes()) {
        const int right = rt::kWidth - s.width, bottom = rt::kHeight - s.height;
        const std::pair<int, int> places[] = {{0, 0}, {right, bottom}, {right, 0}, {0, bottom}, {right / 3, bottom / 2}};
        for (std::size_t i = 0; i < std::size(places); ++i) {
            const auto [left, top] = places[i];
            SCOPED_TRACE(name(s) + " at " + std::to_string(left) + "," + std::to_string(top));
            // Garbage everywhere: GET must write every word of the image, unused
            // bits as 0, and leave the three words after it alone.
            const Words before = randomWords(random, wordsFor(s) + 3);
            rt::IntArray array = arrayOf(before);
            const int x2 = left + s.width - 1, y2 = top + s.height - 1;
            // Every other place names its corners the other way round.
            if (i % 2 == 0)
                rt::getImage(screen, left, top, x2, y2, array);
            else
                rt::getImage(screen, x2, y2, left, top, array);
            ASSERT_EQ(array.words(), referenceGet(pixels, left, top, s, before));
        }
    }
}

TEST(ImageArrayReference, GetFailsOffTheScreenOrIntoATooSmallArray)
{
    std::mt19937 random(34);
    const rt::Screen screen = randomScreen(random);
    const std::string offScreen = "Capture d'image hors de l'écran";
    for (const Size s : sizes()) {
        const int right = rt::kWidth - s.width, bottom = rt::kHeight - s.height;
        const struct { int left, top; long words; std::string message; } cases[] = {
            {0, 0, wordsFor(s) - 1, "Tableau trop petit pour la capture d'une image de " + name(s)},
            {right, bottom, wordsFor(s) - 1, "Tableau trop petit pour la capture d'une image de " + name(s)},
            {-1, 0, wordsFor(s), offScreen},
            {0, -1, wordsFor(s), offScreen},
            {right + 1, 0, wordsFor(s), offScreen},
            {0, bottom + 1, wordsFor(s), offScreen},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(name(s) + " at " + std::to_string(c.left) + "," + std::to_string(c.top) + " into " +
                         std::to_string(c.words) + " words");
            const Words before = randomWords(random, c.words);
            rt::IntArray array = arrayOf(before);
            try {
                rt::getImage(screen, c.left, c.top, c.left + s.width - 1, c.top + s.height - 1, array);
                ADD_FAILURE() << "GET did not fail";
            } catch (const rt::ServiceFailure& failure) {
                EXPECT_EQ(failure.what(), c.message);
            }
            ASSERT_EQ(array.words(), before) << "a failed GET leaves the array alone";
        }
    }
}

class ImageArrayReferencePut : public testing::TestWithParam<Mode> {};

TEST_P(ImageArrayReferencePut, DrawsWhatTheLayoutSays)
{
    const Mode& mode = GetParam();
    std::mt19937 random(56);
    const rt::Screen background = randomScreen(random);
    // Kept from one case to the next: a fresh copy of the screen each time
    // would cost more than the case itself.
    rt::Screen screen;
    Pixels expected;
    for (const Size s : sizes()) {
        const int w = s.width, h = s.height;
        // Inside, flush with the edges, over the left and top edges, over the
        // right and bottom ones, down to one pixel, and wholly off the screen.
        const std::pair<int, int> places[] = {{0, 0},          {13, 3},
                                              {-3, -2},        {1 - w, 1 - h},
                                              {rt::kWidth - 5, rt::kHeight - 3},
                                              {rt::kWidth - w, rt::kHeight - h},
                                              {rt::kWidth, 0}, {-w, 7}};
        for (const auto& [label, words] : putArrays(random, s)) {
            const rt::IntArray array = arrayOf(words);
            for (const auto& [left, top] : places) {
                SCOPED_TRACE(name(s) + " " + label + " at " + std::to_string(left) + "," + std::to_string(top));
                expected.assign(background.pixels().begin(), background.pixels().end());
                const long drawn = referencePut(expected, left, top, words, mode);
                screen = background;
                const auto version = screen.version();

                rt::putImage(screen, left, top, array, mode.mode);

                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), screen.pixels().begin()));
                ASSERT_EQ(screen.version() != version, drawn > 0) << "the window redraws when PUT draws";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ImageArrayReferencePut, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

TEST(ImageArrayReference, PixelReaderReadsWhatTheLayoutSays)
{
    std::mt19937 random(78);
    for (const Size s : sizes())
        for (const auto& [label, words] : putArrays(random, s)) {
            SCOPED_TRACE(name(s) + " " + label);
            const rt::IntArray array = arrayOf(words);
            // The unused bits at the end of each plane row too.
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < 8 * rowBytes(s.width); ++x)
                    ASSERT_EQ(rt::imagePixel(array, x, y), referencePixel(words, x, y)) << x << "," << y;
        }
}

}  // namespace
