// The GIF reader on animations ImageMagick writes with each disposal method
// and delays of their own, and on the same animations optimised by gifsicle
// (frames cut to small rectangles over what came before, transparency, local
// tables): every frame is compared, pixel by pixel, with the picture it was
// made from. Files cut short, damaged or over the limits are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// The frames as ImageMagick's pixel enumeration, which it reads as they are.
std::string enumeration(const Drawing& draw, int k)
{
    std::ostringstream out;
    out << "# ImageMagick pixel enumeration: " << kWidth << "," << kHeight << ",255,srgba\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba c = draw(x, y, k);
            out << x << "," << y << ": (" << int{c.red} << "," << int{c.green} << "," << int{c.blue} << ","
                << int{c.alpha} << ")\n";
        }
    return out.str();
}

bool have(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
        folder.write(name, enumeration(draw, k));
        frames += " -delay " + std::to_string(10 * (k + 1)) + " " + (folder.path() / name).string();
    }
    const auto replace = [](std::string text, const std::string& key, const std::string& value) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
        return text;
    };
    const std::string gif = (folder.path() / "a.gif").string(), optimised = (folder.path() / "b.gif").string();
    std::string run = replace(replace(command, "{frames}", frames), "{out}", gif);
    if (!after.empty()) run += " && " + replace(replace(after, "{in}", gif), "{out}", optimised);
    if (std::system(run.c_str()) != 0) throw std::runtime_error("failed: " + run);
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
    std::string bytes = animation(folder, draw, "convert -dispose None{frames} {out}", "");
    bytes.replace(6, 4, std::string("\x07\x00\x06\x00", 4));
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

// The smallest GIF of one frame: a logical screen of `width` x `height` with a
// global table of two colours and a 1x1 image.
std::string tinyGif(int width, int height)
{
    std::string gif = "GIF89a";
    const auto word = [&](int v) { gif += static_cast<char>(v & 0xFF), gif += static_cast<char>(v >> 8 & 0xFF); };
    word(width), word(height);
    gif += std::string("\x80\x00\x00", 3);  // a global table of 2 entries
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += std::string("\x21\xF9\x04\x00\x32\x00\x00\x00", 8);  // a delay of 50 hundredths
    gif += ",";
    word(0), word(0), word(1), word(1);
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

    // The caller's rule is for the canvas: its 1x1 image is no picture of its own.
    const formats::PictureLimits noSinglePixel{100, 100, 1000, [](long w, long h) {
                                                   return w * h == 1 ? std::optional<std::string>("1x1") : std::nullopt;
                                               }};
    EXPECT_FALSE(formats::readGif(formats::memorySource(gif), noSinglePixel).refusal);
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
