// What every picture reader promises of what it returns, for the reader
// harnesses: a refusal in French and nothing decoded with it, or a picture
// within the limits and the caller's rule whose vectors hold its pixels.
#pragma once

#include <type_traits>

#include "formats/animation.h"
#include "formats/bmp/reader.h"
#include "formats/picture.h"

namespace fuzz {

// The limits the harnesses read within: a few screens, and a rule of the
// caller's that refuses some sizes, so that a reader is seen to ask it.
const formats::PictureLimits& readerLimits();

// Each a fault when the read breaks the promise.
void checkRead(const formats::PictureRead& read, long fileLength);
void checkRead(const formats::Bmp& bmp, long fileLength);
// A picture with frames: at least one, each a picture of the canvas's size
// (within the limits and the rule), one duration of 1 ms or more each, and
// all the frames' pixels together within the limits' count.
void checkRead(const formats::AnimationRead& read, long fileLength);

// A reader of either kind of limits, given the harnesses' own.
template <class Result, class Limits>
Result readWith(Result (*reader)(const formats::ByteSource&, const Limits&), const formats::ByteSource& source)
{
    if constexpr (std::is_same_v<Limits, formats::BmpLimits>) return reader(source, formats::bmpLimits(readerLimits()));
    else return reader(source, readerLimits());
}

}  // namespace fuzz
