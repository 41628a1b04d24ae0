/*
 * Cuts a column of frames into image arrays: each frame is copied to the top left of the confirmed
 * picture, captured into p.sprite and appended to out. A refused size returns before the program's
 * state or out is touched.
 */
#include "offscreen/capture.h"

#include <algorithm>

#include "images/export.h"
#include "machine/image_array.h"
#include "machine/int_array.h"
#include "sheets/limits.h"

namespace offscreen {
std::optional<std::string> captureFrames(Headless& h, const sheets::PictureFrames& frames, const std::string& what,
                                         bool masks, Frames& out)
{
    const long width = frames.kept.width, height = frames.kept.height;
    if (auto refusal = sheets::frameRefusal(what, width, height)) return refusal;

    Programme& p = h.programme;
    const colours::Picture16& column = frames.column;
    // Each frame is drawn straight into the confirmed picture the capture takes.
    rt::Screen& screen = p.imageValidee;
    p.largeur = static_cast<std::int16_t>(width);
    p.hauteur = static_cast<std::int16_t>(height);
    const long words = rt::imageArrayWords(p.largeur, p.hauteur);
    out = Frames{0, static_cast<int>(width), static_cast<int>(height), {}, {}};
    // A column 48 high with frames of 16 gives tops 0, 16 and 32. Its height must be a whole
    // number of frames, as each pass reads height full rows.
    for (long top = 0; top < column.height; top += height) {
        for (long y = 0; y < height; ++y)
            std::copy_n(&column.indices[static_cast<std::size_t>((top + y) * width)], width,
                        screen.writableRow(static_cast<int>(y)));
        CaptureSprite(p);
        // Appended now because the mask's words are taken from p.sprite too.
        out.sprite += rt::wordBytes(p.sprite, words);
        if (masks) {
            CaptureMasque(p, [&](int y) { return &column.transparent[static_cast<std::size_t>((top + y) * width)]; });
            out.mask += rt::wordBytes(p.sprite, words);
        }
        ++out.count;
    }
    return std::nullopt;
}

}  // namespace offscreen
