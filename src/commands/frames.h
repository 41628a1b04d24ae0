// The frames of a picture, each captured as the interactive export captures a
// picture: one complete image array after another, so that a program loads a
// whole sheet at once and PUTs frame k from element k * (2 + 2*H*INT((W+7)/8)).
#pragma once

#include <optional>
#include <string>

#include "commands/picture_frames.h"
#include "commands/reading.h"

namespace commands {

struct Frames {
    int count = 0, width = 0, height = 0;
    std::string sprite, mask;  // the image arrays back to back, as the files hold them
};

// The frames of `frames`, in their order, drawn on the machine of `h` and
// captured by the export's routines; the masks too when `masks` is asked for.
// Why not (a frame the screen cannot hold, said of `what`: "image", "case"),
// or nothing.
std::optional<std::string> captureFrames(Headless& h, const PictureFrames& frames, const std::string& what,
                                         bool masks, Frames& out);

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

}  // namespace commands
