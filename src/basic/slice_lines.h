// The QuickBASIC lines of a picture's slices: the hitboxes, anchors and
// 9-slice centres that an Aseprite file keeps beside its frames.
#pragma once

#include <string>
#include <vector>

#include "basic/loader.h"

namespace basic {

// The suffixes of a slice's names after its stem, its DATA label's among them.
const std::vector<std::string>& sliceSuffixes();

// For each slice of `times` (with its stem in times.sliceStems), over the
// `frames` frames of its sprite: a still slice as CONST lines (its box, its
// pivot, its centre when it is a 9-slice), a moving one as one DATA line a
// frame read into arrays of the same names. With `trimmed`, the boxes are
// moved by what convert --trim cut off the canvas, so that they lie on the
// sprite as it was written.
std::string sliceLines(const FrameTimes& times, int frames, bool trimmed, Letters letters);

}  // namespace basic
