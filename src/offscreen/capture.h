// The frames of a picture, each captured as the interactive export captures a
// picture: one complete image array after another, so that a program loads a
// whole sheet at once and PUTs frame k from element k * (2 + 2*H*INT((W+7)/8)).
#pragma once

#include <optional>
#include <string>

#include "offscreen/headless.h"
#include "sheets/picture_frames.h"

namespace offscreen {

struct Frames {
    int count = 0, width = 0, height = 0;
    std::string sprite, mask;  // the image arrays back to back, as the files hold them
};

// The frames of `frames`, in their order, drawn on the machine of `h` and
// captured by the export's routines; the masks too when `masks` is asked for.
// Why not (a frame the screen cannot hold, said of `what`: "image", "case"),
// or nothing.
std::optional<std::string> captureFrames(Headless& h, const sheets::PictureFrames& frames, const std::string& what,
                                         bool masks, Frames& out);

}  // namespace offscreen
