// A picture with frames, as an animation editor or an animated GIF holds it:
// every frame composited on the canvas as the editor shows it, each with its
// duration, and the tags that name runs of frames ("walk", "jump").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace formats {

struct Tag {
    enum class Direction { forward, reverse, pingPong, pingPongReverse };
    std::string name;  // UTF-8, as the file gives it
    int first = 0, last = 0;  // frames, from 0, both included
    Direction direction = Direction::forward;
    int repeat = 0;  // 0: for ever
};

// Where a slice lies from one frame on, until its next key: a hitbox, an
// anchor. Width and height 0 when the slice is hidden from that frame.
struct SliceKey {
    int frame = 0;
    long x = 0, y = 0, width = 0, height = 0;
    // The 9-slice centre, within the bounds; the pivot, from their origin.
    long centreX = 0, centreY = 0, centreWidth = 0, centreHeight = 0;
    long pivotX = 0, pivotY = 0;

    bool operator==(const SliceKey&) const = default;
};

// A named rectangle of the canvas that may move from frame to frame.
struct Slice {
    std::string name;  // UTF-8, as the file gives it; two slices may share one
    bool nineSlice = false, pivot = false;
    std::vector<SliceKey> keys;  // by their first frame, rising
    std::string text;            // the user data's text
};

// Which layers make the frames: all the visible ones when both lists are
// empty; with `only`, the named layers or groups alone (a group brings its
// children); `hidden` leaves the named ones out. Names are matched whole.
struct LayerChoice {
    std::vector<std::string> only, hidden;
};

struct Animation {
    long width = 0, height = 0;    // the canvas, every frame's size
    std::vector<Picture> frames;   // each width x height, in frame order
    std::vector<int> durationsMs;  // one for each frame
    std::vector<Tag> tags;
    std::vector<Slice> slices;
    std::vector<std::string> layers;  // the layer names, for messages and info
    std::string kind;                 // what the file is, for info
    // The file's own colour table, for a palette taken from it: a GIF's
    // global table (else its first image's), an Aseprite file's first
    // palette, an indexed still picture's table; empty when it has none.
    std::vector<Rgba> table;
};

struct AnimationRead {
    Animation animation;
    // Why the file cannot be read, in French (UTF-8); nothing when it can.
    std::optional<std::string> refusal;
};

}  // namespace formats
