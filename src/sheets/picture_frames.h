// A picture file as the frames a game draws: the frames of a GIF or an
// Aseprite file, the cells of a sheet cut by --grid, or the whole picture,
// in 16 colours, one frame under the other, with their durations and tags.
// What convert writes, info describes, render --animate and preview play.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colours/mapping.h"
#include "formats/animation.h"

namespace sheets {

// --grid WxH: the size of one frame.
struct Grid {
    int width = 0, height = 0;
};

// Which frames, and how much of them.
struct FrameChoice {
    std::optional<Grid> grid;        // a sheet's cells
    bool trim = false;               // the smallest rectangle that holds every visible pixel of the frames kept
    std::optional<std::string> tag;  // the frames of this tag only
    formats::LayerChoice layers;     // --layer, --hide
};

struct Rectangle {
    long x = 0, y = 0, width = 0, height = 0;
};

struct PictureFrames {
    // The frames kept, one under the other: `kept.width` x `kept.height` each.
    colours::Picture16 column;
    int count = 0;
    long canvasWidth = 0, canvasHeight = 0;  // a frame's size in the file
    Rectangle kept;                          // what each frame keeps of it
    std::vector<int> durationsMs;            // one a frame: kDefaultDelayMs each when the file gives none
    std::vector<formats::Tag> tags;          // their frames counted among those kept
    std::vector<formats::Slice> slices;      // the same, on the canvas (none for a --grid sheet's cells)
    std::vector<std::string> layers;
    std::string kind;    // what the file is
    bool alpha = false;  // the file says where it is transparent
    bool timed = false;  // the durations are the file's: a GIF's, an Aseprite file's
};

// The frames of `read`, a picture file's frames or its reader's refusal, as
// `choice` asks, their colours as for every picture (toSixteenColours, over
// all the frames at once so that they share their registers); why not, or
// nothing.
std::optional<std::string> framesOf(formats::AnimationRead read, colours::ReferencePalette& palette,
                                    const colours::ColourOptions& colours, const FrameChoice& choice, PictureFrames& out);

// The smallest rectangle of a frame that holds the visible pixels of all the
// frames, or nothing when none has any.
std::optional<Rectangle> visiblePart(const PictureFrames& frames);

// Where `slice` lies in `frame`: its key in force there, or a box of 0x0
// before its first key.
formats::SliceKey sliceAt(const formats::Slice& slice, int frame);

// The duration a frame plays for when its file gives none: a sheet's cells, a sprite file's.
inline constexpr int kDefaultDelayMs = 100;

}  // namespace sheets
