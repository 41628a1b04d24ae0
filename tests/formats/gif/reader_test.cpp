// The GIF reader on animations ImageMagick writes with each disposal method
// and delays of their own, and on the same animations optimised by gifsicle
// (frames cut to small rectangles over what came before, transparency, local
// tables): every frame is compared, pixel by pixel, with the picture it was
// made from. Images reaching past the logical screen are drawn as ImageMagick
// coalesces them, and cost neither the decoding nor the memory of what lies
// off the screen. Files cut short, damaged or over the limits are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "largest_allocation.h"
#include "temp_folder.h"
#include "formats/gif/reader.h"
#include "formats/read_frames.h"

namespace {

using formats::Rgba;

const formats::PictureLimits kLimits{32767, 32767, 1L << 24};
constexpr int kWidth = 12, kHeight = 10, kFrames = 5;

using Drawing = std::function<Rgba(int x, int y, int frame)>;

// A walker: a body that moves one pixel a frame, a colour of its own in each
// frame, on a sky that stays, or on nothing when `clearSky`.
Drawing walker(bool clearSky)
{
    return [clearSky](int x, int y, int k) -> Rgba {
        static const Rgba kBodies[kFrames] = {
            {170, 0, 0, 255}, {0, 170, 0, 255}, {0, 0, 170, 255}, {170, 85, 0, 255}, {255, 255, 85, 255}};
        if (x >= 2 + k && x < 5 + k && y >= 2 && y < 8) return kBodies[k];
        if (y == 9 && x % 2 == 0) return {85, 85, 85, 255};  // ground that never moves
        if (clearSky) return {0, 0, 0, 0};
        return {85, 255, 255, 255};
    };
}

// A picture as ImageMagick's pixel enumeration, which it reads as it is.
std::string enumeration(int width, int height, const std::function<Rgba(int x, int y)>& pixel)
{
    std::ostringstream out;
    out << "# ImageMagick pixel enumeration: " << width << "," << height << ",255,srgba\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            out << x << "," << y << ": (" << int{c.red} << "," << int{c.green} << "," << int{c.blue} << ","
                << int{c.alpha} << ")\n";
        }
    return out.str();
}

bool have(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A GIF's 16-bit number, low byte first.
std::string word(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }

// The GIF `bytes` with a logical screen of `width` x `height` in its header.
std::string withScreen(std::string bytes, int width, int height)
{
    return bytes.replace(6, 4, word(width) + word(height));
}

// Whether the GIF `bytes` holds an image descriptor of that place and size.
bool holdsImage(const std::string& bytes, int left, int top, int width, int height)
{
    return bytes.find("," + word(left) + word(top) + word(width) + word(height)) != std::string::npos;
}

// The frames drawn by `draw`, given to ImageMagick with frame k's delay
// 10 * (k + 1) hundredths, made into a GIF by `command` ({frames} stands for
// them, {out} for the GIF), then optionally passed through `after` ({in},
// {out}); the GIF's bytes.
std::string animation(const TempFolder& folder, const Drawing& draw, const std::string& command, const std::string& after)
{
    std::string frames;
    for (int k = 0; k < kFrames; ++k) {
        const std::string name = "f" + std::to_string(k) + ".txt";
        folder.write(name, enumeration(kWidth, kHeight, [&](int x, int y) { return draw(x, y, k); }));
        frames += " -delay " + std::to_string(10 * (k + 1)) + " " + (folder.path() / name).string();
    }
    const auto replace = [](std::string text, const std::string& key, const std::string& value) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
        return text;
    };
    const std::string gif = (folder.path() / "a.gif").string(), optimised = (folder.path() / "b.gif").string();
    std::string shell = replace(replace(command, "{frames}", frames), "{out}", gif);
    if (!after.empty()) shell += " && " + replace(replace(after, "{in}", gif), "{out}", optimised);
    run(shell);
    return contents(after.empty() ? gif : optimised);
}

struct Case {
    const char* name;
    bool clearSky;
    const char* command;
    const char* after = "";
};

const Case kCases[] = {
    {"opaque frames, no disposal", false, "convert -dispose None{frames} -loop 0 {out}"},
    {"transparent frames, background disposal", true, "convert -dispose Background{frames} -loop 0 {out}"},
    {"transparent frames, previous disposal", true, "convert -dispose Previous{frames} -loop 0 {out}"},
    {"interlaced", false, "convert -dispose None{frames} -interlace GIF {out}"},
    {"opaque frames optimised by gifsicle -O3", false, "convert -dispose None{frames} -loop 0 {out}",
     "gifsicle -O3 {in} -o {out}"},
    {"transparent frames optimised by gifsicle -O3", true, "convert -dispose Background{frames} -loop 0 {out}",
     "gifsicle -O3 {in} -o {out}"},
    // Each frame's body has a colour of its own: ImageMagick gives the frames tables of their own.
    {"local tables", false, "convert -dispose None{frames} {out} && gifsicle --info {out} | grep -q 'local color table'"},
};

TEST(Gif, EveryFrameIsThePictureItWasMadeFrom)
{
    if (!have("convert") || !have("gifsicle")) GTEST_SKIP() << "ImageMagick's convert and gifsicle are needed";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const Drawing draw = walker(c.clearSky);
        const std::string bytes = animation(folder, draw, c.command, c.after);
        const formats::AnimationRead read = formats::readGif(formats::memorySource(bytes), kLimits);
        ASSERT_FALSE(read.refusal) << *read.refusal;
        const formats::Animation& a = read.animation;
        ASSERT_EQ(a.width, kWidth);
        ASSERT_EQ(a.height, kHeight);
        ASSERT_EQ(a.frames.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(a.durationsMs, (std::vector<int>{100, 200, 300, 400, 500}));
        for (int k = 0; k < kFrames; ++k)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const Rgba want = draw(x, y, k), got = a.frames[static_cast<std::size_t>(k)].at(x, y);
                    SCOPED_TRACE("frame " + std::to_string(k) + " at " + std::to_string(x) + "," + std::to_string(y));
                    if (want.alpha == 0) {
                        ASSERT_TRUE(a.frames[static_cast<std::size_t>(k)].alpha);
                        ASSERT_LT(got.alpha, 128);
                    } else {
                        ASSERT_EQ(got, want);
                    }
                }
    }
}

// Without disposal a transparent pixel lets the frames before it through: the
// frames pile up, as ImageMagick's -coalesce shows them.
TEST(Gif, WithoutDisposalTheFramesPileUp)
{
    if (!have("convert")) GTEST_SKIP() << "ImageMagick's convert is needed";
    TempFolder folder;
    const Drawing draw = walker(true);
    const formats::AnimationRead read =
        formats::readGif(formats::memorySource(animation(folder, draw, "convert -dispose None{frames} {out}", "")), kLimits);
    ASSERT_FALSE(read.refusal) << *read.refusal;
    for (int k = 0; k < kFrames; ++k)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgba want{0, 0, 0, 0};
                for (int below = k; below >= 0 && want.alpha == 0; --below) want = draw(x, y, below);
                const Rgba got = read.animation.frames[static_cast<std::size_t>(k)].at(x, y);
                if (want.alpha == 0) EXPECT_LT(got.alpha, 128) << k << ": " << x << "," << y;
                else EXPECT_EQ(got, want) << k << ": " << x << "," << y;
            }
}

// Frames that reach past the logical screen (ImageMagick's file with the
// screen of its header made smaller) are cut to it.
TEST(Gif, FramesPastTheLogicalScreenAreCut)
{
    if (!have("convert")) GTEST_SKIP() << "ImageMagick's convert is needed";
    TempFolder folder;
    const Drawing draw = walker(false);
    const std::string bytes = withScreen(animation(folder, draw, "convert -dispose None{frames} {out}", ""), 7, 6);
    const formats::AnimationRead read = formats::readGif(formats::memorySource(bytes), kLimits);
    ASSERT_FALSE(read.refusal) << *read.refusal;
    ASSERT_EQ(read.animation.width, 7);
    ASSERT_EQ(read.animation.height, 6);
    ASSERT_EQ(read.animation.frames.size(), static_cast<std::size_t>(kFrames));
    for (int k = 0; k < kFrames; ++k)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(read.animation.frames[static_cast<std::size_t>(k)].at(x, y), draw(x, y, k)) << k << ": " << x << "," << y;
}

// An image on a screen of kWidth x kHeight or past its edges.
struct Placed {
    int width, height, left, top;
};
// The first covers the screen; the next reach past its right edge alone,
// past its right edge and its bottom, far past the bottom (interlaced, its
// rows on the screen come in three of the four passes, rows below it between
// them), lie wholly to the right, wholly below, are wider than the screen;
// the last lies within, after them all.
const Placed kPlaced[] = {{kWidth, kHeight, 0, 0}, {8, 5, 7, 0},  {6, 9, 9, 4},  {7, 13, 3, 6},
                          {5, 4, 14, 2},          {4, 3, 2, 11}, {16, 3, 0, 8}, {4, 4, 1, 1}};

// Image k's pixel at x, y: colours of its own set, some clear.
Rgba placedPixel(int x, int y, int k)
{
    static const Rgba kColours[] = {{170, 0, 0, 255},   {0, 170, 0, 255},    {0, 0, 170, 255},
                                    {255, 255, 85, 255}, {85, 85, 85, 255},  {85, 255, 255, 255},
                                    {255, 85, 255, 255}, {255, 255, 255, 255}};
    if ((x + 2 * y + k) % 7 == 0) return {0, 0, 0, 0};
    return kColours[(x * 3 + y * 5 + k) % 6 + k % 3];
}

// Images reaching past the screen are drawn as ImageMagick coalesces them.
// ImageMagick fails on some images that reach past its own screen, so it
// writes the file on a screen holding them all, and coalesces that; the reader
// gets the same file with the screen of its header cut to kWidth x kHeight.
// Each pixel of the smaller screen has the same history on either.
TEST(Gif, ImagesPastTheScreenAreDrawnAsImageMagickCoalescesThem)
{
    if (!have("convert")) GTEST_SKIP() << "ImageMagick's convert is needed";
    TempFolder folder;
    std::string images;
    for (std::size_t k = 0; k < std::size(kPlaced); ++k) {
        const Placed& p = kPlaced[k];
        const std::string name = "p" + std::to_string(k) + ".txt";
        const auto pixel = [k](int x, int y) { return placedPixel(x, y, static_cast<int>(k)); };
        folder.write(name, enumeration(p.width, p.height, pixel));
        images += std::string(" -page ") + (k == 0 ? "20x20" : "") + "+" + std::to_string(p.left) + "+" +
                  std::to_string(p.top) + " " + (folder.path() / name).string();
    }
    const std::string gif = (folder.path() / "a.gif").string(), coalesced = (folder.path() / "a.rgba").string();
    for (const char* disposal : {"None", "Background", "Previous"})
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(std::string(disposal) + (interlaced ? ", interlaced" : ""));
            run("convert -dispose " + std::string(disposal) + images + (interlaced ? " -interlace GIF " : " ") + gif);
            run("convert " + gif + " -coalesce -crop " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                "+0+0 +repage -depth 8 RGBA:" + coalesced);
            const std::string bytes = contents(gif), want = contents(coalesced);
            for (const Placed& p : kPlaced)
                ASSERT_TRUE(holdsImage(bytes, p.left, p.top, p.width, p.height))
                    << "ImageMagick placed an image of " << p.width << "x" << p.height << " elsewhere";
            const formats::AnimationRead read =
                formats::readGif(formats::memorySource(withScreen(bytes, kWidth, kHeight)), kLimits);
            ASSERT_FALSE(read.refusal) << *read.refusal;
            ASSERT_EQ(read.animation.frames.size(), std::size(kPlaced));
            ASSERT_EQ(want.size(), std::size(kPlaced) * kWidth * kHeight * 4);
            for (std::size_t k = 0; k < std::size(kPlaced); ++k)
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        const auto at = ((k * kHeight + y) * kWidth + x) * 4;
                        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(want[at + i]); };
                        const Rgba expected{byte(0), byte(1), byte(2), byte(3)};
                        const Rgba got = read.animation.frames[k].at(x, y);
                        if (expected.alpha < 128) ASSERT_LT(got.alpha, 128) << k << ": " << x << "," << y;
                        else ASSERT_EQ(got, expected) << k << ": " << x << "," << y;
                    }
        }
}

// A screen of 1x1 under images of 32767x40, each one pixel on the screen
// (pamtogif's images gathered by gifsicle, which grows the screen to hold
// them: it is cut again in the header). What is not on the screen is neither
// decoded nor kept: no block of an eighth of an image's area is taken.
TEST(Gif, ImagesFarLargerThanTheScreenTakeNoMemoryForTheirArea)
{
    if (!have("pamtogif") || !have("gifsicle")) GTEST_SKIP() << "netpbm's pamtogif and gifsicle are needed";
    constexpr int kWide = 32767, kTall = 40;
    struct Image {
        Rgba corner;  // the pixel on the screen, when the image is at 0,0
        bool interlaced;
        int left, top;
    };
    const Image images[] = {{{255, 0, 0, 255}, false, 0, 0},
                            {{255, 255, 0, 255}, true, 0, 0},
                            {{9, 9, 9, 255}, false, 1, 0},
                            {{90, 90, 90, 255}, false, 0, 1},
                            {{0, 255, 255, 255}, false, 0, 0}};
    const Rgba shown[] = {images[0].corner, images[1].corner, images[1].corner, images[1].corner, images[4].corner};
    TempFolder folder;
    std::string gather = "gifsicle";
    for (std::size_t k = 0; k < std::size(images); ++k) {
        // The rest of the first row in one colour, the rows below in another.
        const Image& image = images[k];
        std::string ppm = "P6\n" + std::to_string(kWide) + " " + std::to_string(kTall) + "\n255\n";
        ppm += {static_cast<char>(image.corner.red), static_cast<char>(image.corner.green),
                static_cast<char>(image.corner.blue)};
        const std::string green("\x00\xAA\x00", 3), blue("\x00\x00\xAA", 3);
        for (int x = 1; x < kWide; ++x) ppm += green;
        for (long i = 0; i < 1L * kWide * (kTall - 1); ++i) ppm += blue;
        const std::string name = (folder.path() / ("i" + std::to_string(k))).string();
        folder.write("i" + std::to_string(k) + ".ppm", ppm);
        run("pamtogif " + std::string(image.interlaced ? "-interlace " : "") + name + ".ppm >" + name +
            ".gif 2>/dev/null");
        gather += " --position " + std::to_string(image.left) + "," + std::to_string(image.top) + " " + name + ".gif";
    }
    run(gather + " -o " + (folder.path() / "big.gif").string());
    const std::string bytes = withScreen(contents(folder.path() / "big.gif"), 1, 1);
    for (const Image& image : images) ASSERT_TRUE(holdsImage(bytes, image.left, image.top, kWide, kTall));

    formats::AnimationRead read;
    const std::size_t largest =
        allocations::largestWhile([&] { read = formats::readGif(formats::memorySource(bytes), kLimits); });
    ASSERT_FALSE(read.refusal) << *read.refusal;
    EXPECT_LT(largest, static_cast<std::size_t>(kWide) * kTall / 8);
    ASSERT_EQ(read.animation.width, 1);
    ASSERT_EQ(read.animation.height, 1);
    ASSERT_EQ(read.animation.frames.size(), std::size(images));
    for (std::size_t k = 0; k < std::size(images); ++k) EXPECT_EQ(read.animation.frames[k].at(0, 0), shown[k]) << k;
}

// The smallest GIF of one frame: a logical screen of `width` x `height` with a
// global table of two colours and a 1x1 image.
std::string tinyGif(int width, int height)
{
    std::string gif = "GIF89a" + word(width) + word(height);
    gif += std::string("\x80\x00\x00", 3);  // a global table of 2 entries
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += std::string("\x21\xF9\x04\x00\x32\x00\x00\x00", 8);  // a delay of 50 hundredths
    gif += "," + word(0) + word(0) + word(1) + word(1);
    gif += '\x00';
    gif += std::string("\x02\x02\x4C\x01\x00", 5);  // one pixel of index 1
    gif += ";";
    return gif;
}

TEST(Gif, ReadsTheSmallestFile)
{
    const std::string gif = tinyGif(3, 2);
    const formats::AnimationRead read = formats::readGif(formats::memorySource(gif), kLimits);
    ASSERT_FALSE(read.refusal) << *read.refusal;
    ASSERT_EQ(read.animation.frames.size(), 1u);
    EXPECT_EQ(read.animation.durationsMs, std::vector<int>{500});
    EXPECT_EQ(read.animation.frames[0].at(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(read.animation.frames[0].at(2, 1).alpha, 0);
    EXPECT_EQ(read.animation.kind, "GIF89a");
    EXPECT_EQ(formats::formatOf(gif), formats::PictureFormat::gif);

    // An image of no pixels after its control block: a frame that draws nothing.
    const std::string empty =
        gif.substr(0, 27) + "," + word(0) + word(0) + word(0) + word(0) + std::string("\0\x02\0", 3);
    const formats::AnimationRead two = formats::readGif(formats::memorySource(empty + gif.substr(27)), kLimits);
    ASSERT_FALSE(two.refusal) << *two.refusal;
    ASSERT_EQ(two.animation.frames.size(), 2u);
    EXPECT_EQ(two.animation.durationsMs, (std::vector<int>{500, 100}));
    EXPECT_EQ(two.animation.frames[0].at(0, 0).alpha, 0);
    EXPECT_EQ(two.animation.frames[1].at(0, 0), (Rgba{255, 255, 255, 255}));

    // The caller's rule is for the canvas: its 1x1 image is no picture of its own.
    const formats::PictureLimits noSinglePixel{100, 100, 1000, [](long w, long h) {
                                                   return w * h == 1 ? std::optional<std::string>("1x1") : std::nullopt;
                                               }};
    EXPECT_FALSE(formats::readGif(formats::memorySource(gif), noSinglePixel).refusal);
}

// What lies past the screen is read through, not decoded: a code no table
// holds there stops nothing, where on the screen it is refused; the file cut
// short there is refused all the same.
TEST(Gif, WhatLiesPastTheScreenIsReadThroughUndecoded)
{
    // The smallest file's image made 2x1, its codes of 3 bits: a clear code,
    // index 1, a clear code again, then 6, which the cleared table lacks; the
    // first pixel's codes in a sub-block of their own.
    std::string gif = tinyGif(1, 1);
    gif.replace(32, 2, word(2)).replace(37, 5, std::string("\x02\x01\x0C\x01\x0D\x00", 6));
    const formats::AnimationRead read = formats::readGif(formats::memorySource(gif), kLimits);
    ASSERT_FALSE(read.refusal) << *read.refusal;
    ASSERT_EQ(read.animation.frames.size(), 1u);
    EXPECT_EQ(read.animation.frames[0].at(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(formats::readGif(formats::memorySource(withScreen(gif, 2, 1)), kLimits).refusal.value_or("lu"),
              "GIF illisible : données d'image abîmées");
    EXPECT_EQ(formats::readGif(formats::memorySource(gif.substr(0, 41)), kLimits).refusal.value_or("lu"),
              "fichier tronqué");
}

TEST(Gif, RefusesBrokenFilesAndFilesOverTheLimits)
{
    const std::string good = tinyGif(3, 2);
    // `count` frames: the control block and the image of the smallest file, again and again.
    const auto frames = [&](long count) {
        std::string gif = good.substr(0, 19);
        for (long k = 0; k < count; ++k) gif += good.substr(19, good.size() - 20);
        return gif + ";";
    };
    struct Refused {
        const char* name;
        std::string bytes;
        formats::PictureLimits limits;
        std::string reason;
    };
    std::string noTable = good;
    noTable[10] = 0;  // no global table, and the image has none of its own
    noTable.erase(13, 6);
    std::vector<Refused> cases = {
        {"cut in the image", good.substr(0, good.size() - 4), kLimits, "fichier tronqué"},
        {"cut in the header", good.substr(0, 9), kLimits, "fichier tronqué dans son en-tête"},
        {"no GIF", "PNG89a" + good.substr(6), kLimits, "ce n'est pas un GIF"},
        {"a screen of 0 pixels", tinyGif(0, 5), kLimits, "largeur ou hauteur nulle"},
        {"a screen over the limits", tinyGif(40000, 2), kLimits, "trop grande"},
        {"frames over the pixel limit", frames(2), {100, 100, 6}, "2 images de 3x2 : plus de 6 pixels en tout"},
        {"no colour table", noTable, kLimits, "ni table locale ni table globale"},
        {"an unknown block", good.substr(0, 27) + "X", kLimits, "bloc de type inconnu"},
        {"too many frames", frames(formats::kMostGifFrames + 1), kLimits, "plus de 4096 images"},
        // The caller's rule is for the canvas, before any frame.
        {"a screen the caller's rule refuses", frames(2),
         {100, 100, 1000, [](long w, long h) { return w == 3 && h == 2 ? std::optional<std::string>("refusée") : std::nullopt; }},
         "refusée"},
    };
    for (const Refused& r : cases) {
        SCOPED_TRACE(r.name);
        const formats::AnimationRead read = formats::readGif(formats::memorySource(r.bytes), r.limits);
        ASSERT_TRUE(read.refusal);
        EXPECT_NE(read.refusal->find(r.reason), std::string::npos) << *read.refusal;
    }
}

}  // namespace
