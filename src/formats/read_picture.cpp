/*
 * Reads a file as one still picture, whatever its format. A PNG result is returned as it is, an
 * animated format gives its first frame, and the rest goes to the bitmap reader. A reader's
 * refusal is passed on in place of a picture.
 */
#include "formats/bmp/reader.h"
#include "formats/gif/reader.h"
#include "formats/picture.h"
#include "formats/png/reader.h"
#include "formats/read_frames.h"

namespace formats {

PictureRead readPicture(const ByteSource& file, const PictureLimits& limits)
{
    PictureRead read;
    switch (formatOf(file.read(0, std::min(file.length, kSignatureBytes)))) {
    case PictureFormat::png: return readPng(file, limits);
    case PictureFormat::gif:
    case PictureFormat::aseprite: {
        // A picture asked for alone: the first frame.
        AnimationRead frames = readAnimation(file, limits, {});
        // front() needs at least one frame, so this relies on a reading without refusal having
        // one.
        if (frames.refusal) read.refusal = frames.refusal;
        else read.picture = std::move(frames.animation.frames.front());
        return read;
    }
    case PictureFormat::bmp: break;
    }
    const Bmp bmp = readBmp(file, bmpLimits(limits));
    if (bmp.refusal) read.refusal = bmp.refusal;
    else read.picture = bmpPicture(bmp);
    return read;
}

}  // namespace formats
