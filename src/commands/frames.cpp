/*
 * Checks picture sizes against the screen and the image array, then captures frames through the
 * interactive program's own routines. The size rules build on one another: a sheet must divide
 * into whole frames, and each frame must then fit both limits. The reader receives them as a rule
 * inside its limits, and captureFrames applies the frame rule again to the size finally kept. The
 * capture works on the shared state of the Programme, so its steps must stay in order.
 */
#include "commands/frames.h"

#include <algorithm>

#include "images/export.h"
#include "runtime/image_array.h"
#include "runtime/int_array.h"

namespace commands {
namespace {

// The 16-bit count the viewer keeps of a picture's bytes: 255x255 takes 32,640.
constexpr long kMostArrayBytes = 32767;

std::string size(long width, long height) { return std::to_string(width) + "x" + std::to_string(height); }

// What a picture of `width` x `height` breaks of the screen, said of `what` ("image", "case").
std::optional<std::string> screenRefusal(const std::string& what, long width, long height)
{
    if (width > rt::kWidth || height > rt::kHeight)
        return what + " de " + size(width, height) + " : plus grande que l'écran (640x480)";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> frameRefusal(const std::string& what, long width, long height)
{
    if (auto refusal = screenRefusal(what, width, height)) return refusal;
    // The 4 bytes taken off are the two size words heading the array. 255x255 takes 4 * 32 * 255 =
    // 32640 bytes and passes; 256x256 takes 32768, one too many.
    const long bytes = rt::imageArrayBytes(static_cast<int>(width), static_cast<int>(height)) - 4;
    if (bytes > kMostArrayBytes)
        return std::to_string(bytes) + " octets d'image : au plus 32767 (255x255 par exemple)";
    return std::nullopt;
}

std::optional<std::string> sheetRefusal(long width, long height, const std::optional<Grid>& grid)
{
    // Without a grid the frame is the whole picture and the remainders are zero. The sizes must
    // not be zero, since they are divisors here.
    const long frameWidth = grid ? grid->width : width, frameHeight = grid ? grid->height : height;
    if (width % frameWidth != 0 || height % frameHeight != 0)
        return "image de " + size(width, height) + " : pas un nombre entier de cases de " +
               size(frameWidth, frameHeight);
    return frameRefusal(grid ? "case" : "image", frameWidth, frameHeight);
}

formats::PictureLimits sheetLimits(const std::optional<Grid>& grid)
{
    formats::PictureLimits limits = kPictureLimits;
    // The grid is captured by value because the rule is called after this function has returned.
    limits.rule = [grid](long width, long height) { return sheetRefusal(width, height, grid); };
    return limits;
}

formats::PictureLimits screenLimits()
{
    formats::PictureLimits limits = kPictureLimits;
    // The array limit is left out on purpose: a full 640x480 picture takes 153600 bytes and must
    // still be accepted here.
    limits.rule = [](long width, long height) { return screenRefusal("image", width, height); };
    return limits;
}

// The column holds the frames stacked, each `width` wide: frame k starts at row k * height, so the
// column's height must be a multiple of the frame's. On a refusal `out` is left untouched.
std::optional<std::string> captureFrames(Headless& h, const PictureFrames& frames, const std::string& what,
                                         bool masks, Frames& out)
{
    const long width = frames.kept.width, height = frames.kept.height;
    if (auto refusal = frameRefusal(what, width, height)) return refusal;

    Programme& p = h.programme;
    const Picture16& column = frames.column;
    // Each frame is drawn straight into the confirmed picture the capture takes.
    rt::Screen& screen = p.imageValidee;
    // The refusal above has bounded both sizes by 640x480, so they fit in 16 bits.
    p.largeur = static_cast<std::int16_t>(width);
    p.hauteur = static_cast<std::int16_t>(height);
    // The same for every frame: 16x16 gives 2 + 2 * 16 * 2 = 66 words, so frame 3 starts at
    // element 198.
    const long words = rt::imageArrayWords(p.largeur, p.hauteur);
    out = Frames{0, static_cast<int>(width), static_cast<int>(height), {}, {}};
    for (long top = 0; top < column.height; top += height) {
        for (long y = 0; y < height; ++y)
            std::copy_n(&column.indices[static_cast<std::size_t>((top + y) * width)], width,
                        screen.writableRow(static_cast<int>(y)));
        CaptureSprite(p);
        // Must be copied before the mask is captured, because CaptureMasque leaves its result in
        // the same p.sprite.
        out.sprite += rt::wordBytes(p.sprite, words);
        if (masks) {
            CaptureMasque(p, [&](int y) { return &column.transparent[static_cast<std::size_t>((top + y) * width)]; });
            out.mask += rt::wordBytes(p.sprite, words);
        }
        ++out.count;
    }
    return std::nullopt;
}

}  // namespace commands
