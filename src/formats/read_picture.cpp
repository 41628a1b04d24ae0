#include "formats/bmp.h"
#include "formats/picture.h"
#include "formats/png.h"

namespace formats {

PictureRead readPicture(const ByteSource& file, const PictureLimits& limits)
{
    if (isPngSignature(file.read(0, std::min(file.length, 8L)))) return readPng(file, limits);
    PictureRead read;
    const Bmp bmp = readBmp(file, bmpLimits(limits));
    if (bmp.refusal) read.refusal = bmp.refusal;
    else read.picture = bmpPicture(bmp);
    return read;
}

}  // namespace formats
