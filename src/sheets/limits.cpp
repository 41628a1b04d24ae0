/*
 * Builds refusals as messages, an empty optional meaning that the size is accepted. The checks
 * nest: whole number of cells, then the screen, then the bytes of the image array. The two limits
 * functions wrap them as a rule the picture reader can call with a width and a height.
 */
#include "sheets/limits.h"

#include "formats/picture_file.h"
#include "machine/image_array.h"
#include "machine/screen.h"

namespace sheets {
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
    // The 4 bytes left out are the array's two size words. 256x256 gives 4*256*32 = 32768 and is
    // refused, one byte over. The screen check comes first, so the casts to int get small values.
    const long bytes = rt::imageArrayBytes(static_cast<int>(width), static_cast<int>(height)) - 4;
    if (bytes > kMostArrayBytes)
        return std::to_string(bytes) + " octets d'image : au plus 32767 (255x255 par exemple)";
    return std::nullopt;
}

std::optional<std::string> sheetRefusal(long width, long height, const std::optional<Grid>& grid)
{
    // The frame's sides divide here, so they must not be 0. A 100x64 sheet in 32x32 cells leaves 4
    // columns over and is refused.
    const long frameWidth = grid ? grid->width : width, frameHeight = grid ? grid->height : height;
    if (width % frameWidth != 0 || height % frameHeight != 0)
        return "image de " + size(width, height) + " : pas un nombre entier de cases de " +
               size(frameWidth, frameHeight);
    return frameRefusal(grid ? "case" : "image", frameWidth, frameHeight);
}

formats::PictureLimits sheetLimits(const std::optional<Grid>& grid)
{
    formats::PictureLimits limits = formats::kPictureLimits;
    // `grid` is captured by value because the rule outlives this call.
    limits.rule = [grid](long width, long height) { return sheetRefusal(width, height, grid); };
    return limits;
}

formats::PictureLimits screenLimits()
{
    formats::PictureLimits limits = formats::kPictureLimits;
    // The array's limit is left out: a 640x480 picture passes here, though its array would take
    // 153,600 bytes.
    limits.rule = [](long width, long height) { return screenRefusal("image", width, height); };
    return limits;
}

}  // namespace sheets
