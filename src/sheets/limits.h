// What the screen and an image array hold of a picture: a frame larger than
// the screen, or whose image array QuickBASIC's 16-bit count cannot hold, is
// refused, and so is a sheet that is not a whole number of frames; the
// readers are asked to refuse them from the file's header.
#pragma once

#include <optional>
#include <string>

#include "formats/picture.h"
#include "sheets/picture_frames.h"

namespace sheets {

// What a frame of `width` x `height` breaks of the screen's and the array's
// limits, said of `what` ("image", "case"); nothing when it fits.
std::optional<std::string> frameRefusal(const std::string& what, long width, long height);

// Why a picture of `width` x `height` cut by `grid` gives no frames (it is not
// a whole number of frames, or a frame breaks the screen's or the array's
// limits; without a grid the picture is the one frame), or nothing.
std::optional<std::string> sheetRefusal(long width, long height, const std::optional<Grid>& grid);

// The reader's limits for a picture convert cuts by `grid`: those of any
// picture (kPictureLimits) and sheetRefusal, from the file's header.
formats::PictureLimits sheetLimits(const std::optional<Grid>& grid);

// The reader's limits for a picture that must fit the screen whole, as
// render's background: larger, it is refused from the file's header.
formats::PictureLimits screenLimits();

}  // namespace sheets
