/*
 * Chooses a reader from the first bytes of a file and brings every result to the same form, an
 * animation. The GIF and Aseprite readers give frames themselves, while a PNG or a bitmap gives
 * one picture that is wrapped as a single frame. A refusal travels the same way, in place of the
 * frames.
 */
#include "formats/read_frames.h"

#include "formats/aseprite/reader.h"
#include "formats/gif/reader.h"
#include "formats/png/reader.h"

namespace formats {

// Here rather than with giflib's reader, which the page does without.
bool isGifSignature(std::string_view start) { return start.starts_with("GIF87a") || start.starts_with("GIF89a"); }

PictureFormat formatOf(std::string_view start)
{
    // The bitmap format has no test of its own: an empty or unknown start falls through to it.
    if (isPngSignature(start)) return PictureFormat::png;
    if (isGifSignature(start)) return PictureFormat::gif;
    if (isAsepriteSignature(start)) return PictureFormat::aseprite;
    return PictureFormat::bmp;
}

namespace {

// A still picture as the one frame of an animation.
AnimationRead stillFrame(PictureRead still)
{
    AnimationRead read;
    if (still.refusal) {
        read.refusal = still.refusal;
        return read;
    }
    read.animation.width = still.picture.width, read.animation.height = still.picture.height;
    read.animation.kind = still.picture.kind;
    if (still.picture.indexed) read.animation.table = still.picture.table;
    // This move comes last, since the size, kind and table above are read from the picture it
    // empties.
    read.animation.frames.push_back(std::move(still.picture));
    return read;
}

}  // namespace

PictureFile readPictureFile(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers)
{
    PictureFile read;
    // The minimum keeps the read inside a short file: one of 3 bytes is asked for 3, not 8.
    read.format = formatOf(file.read(0, std::min(file.length, kSignatureBytes)));
    switch (read.format) {
    case PictureFormat::gif: read.frames = readGif(file, limits); break;
    case PictureFormat::aseprite: read.frames = readAseprite(file, limits, layers); break;
    case PictureFormat::png: read.frames = stillFrame(readPng(file, limits)); break;
    case PictureFormat::bmp: {
        // `bmp` refers to the object stored in `read.bitmap`, so the headers stay available to the
        // caller even when the bitmap is refused.
        const Bmp& bmp = read.bitmap.emplace(readBmp(file, bmpLimits(limits)));
        read.frames = stillFrame(bmp.refusal ? PictureRead{{}, bmp.refusal} : PictureRead{bmpPicture(bmp), {}});
        break;
    }
    }
    return read;
}

}  // namespace formats
