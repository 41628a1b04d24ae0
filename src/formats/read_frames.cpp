#include "formats/read_frames.h"

#include "formats/aseprite/reader.h"
#include "formats/gif/reader.h"
#include "formats/png/reader.h"

namespace formats {

// Here rather than with giflib's reader, which the page does without.
bool isGifSignature(std::string_view start) { return start.starts_with("GIF87a") || start.starts_with("GIF89a"); }

PictureFormat formatOf(std::string_view start)
{
    if (isPngSignature(start)) return PictureFormat::png;
    if (isGifSignature(start)) return PictureFormat::gif;
    if (isAsepriteSignature(start)) return PictureFormat::aseprite;
    return PictureFormat::bmp;
}

AnimationRead readAnimation(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers)
{
    switch (formatOf(file.read(0, std::min(file.length, kSignatureBytes)))) {
    case PictureFormat::gif: return readGif(file, limits);
    case PictureFormat::aseprite: return readAseprite(file, limits, layers);
    default: break;
    }
    AnimationRead read;
    PictureRead still = readPicture(file, limits);
    if (still.refusal) {
        read.refusal = still.refusal;
        return read;
    }
    read.animation.width = still.picture.width, read.animation.height = still.picture.height;
    read.animation.kind = still.picture.kind;
    read.animation.frames.push_back(std::move(still.picture));
    return read;
}

}  // namespace formats
