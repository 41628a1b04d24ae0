/*
 * Encodes indexed frames as an animated GIF in memory: the arguments are checked first, then
 * giflib writes the screen descriptor with its global colour table, the loop extension, and for
 * each frame a graphics control block, an image descriptor and its rows. Everything giflib emits
 * passes through append into one string, which is returned once the file has been closed. The
 * order of the calls is the order of the blocks in the file, so it cannot be changed freely.
 */
#include "formats/gif/writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>

namespace formats {
namespace {

// giflib's output callback: UserData is the string handed to EGifOpen, and returning the full
// count tells giflib that the write succeeded.
int append(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    return count;
}

// giflib fails only when memory does: the file is in memory.
void check(int result)
{
    if (result == GIF_ERROR) throw std::bad_alloc();
}

}  // namespace

std::string animatedGif(int width, int height, const std::vector<std::vector<std::uint8_t>>& frames,
                        const std::vector<int>& delaysMs, const std::array<Rgba, 16>& table)
{
    // GIF stores sizes in 16 bits, hence 65535. The sign tests come first, so the product below is
    // only computed from positive sizes.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || frames.empty() ||
        delaysMs.size() != frames.size() ||
        std::any_of(frames.begin(), frames.end(),
                    [&](const auto& f) { return f.size() != static_cast<std::size_t>(width) * height; }))
        throw std::invalid_argument("animatedGif: frames that do not make pictures of the size given");
    // Declared before the handle, so that it outlives it: closing the GIF still appends to it.
    std::string bytes;
    int error = 0;
    const auto close = [](GifFileType* g) {
        int ignored = 0;
        EGifCloseFile(g, &ignored);
    };
    std::unique_ptr<GifFileType, decltype(close)> gif(EGifOpen(&bytes, append, &error), close);
    if (!gif) throw std::bad_alloc();
    // Selects GIF89a, which the extensions below need; it must precede the screen descriptor,
    // which writes the version out.
    EGifSetGifVersion(gif.get(), true);

    std::array<GifColorType, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = {table[i].red, table[i].green, table[i].blue};
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(16, colours.data()),
                                                                          GifFreeMapObject);
    if (!map) throw std::bad_alloc();
    check(EGifPutScreenDesc(gif.get(), width, height, 4, 0, map.get()));

    // NETSCAPE2.0: played again and again (a count of 0).
    GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    GifByteType loop[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif.get(), sizeof application, application));
    check(EGifPutExtensionBlock(gif.get(), sizeof loop, loop));
    check(EGifPutExtensionTrailer(gif.get()));

    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Every frame is whole: it stays in place until the next covers it.
        const GraphicsControlBlock control{DISPOSE_DO_NOT, false, std::max(2, (delaysMs[k] + 5) / 10), NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr));
        std::vector<GifPixelType> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            std::copy_n(frames[k].begin() + static_cast<long>(y) * width, width, row.begin());
            check(EGifPutLine(gif.get(), row.data(), width));
        }
    }
    // Released before the explicit close, so that the deleter does not close it a second time;
    // unlike the deleter, this close has its result checked.
    GifFileType* done = gif.release();
    if (EGifCloseFile(done, &error) == GIF_ERROR) throw std::bad_alloc();
    return bytes;
}

}  // namespace formats
