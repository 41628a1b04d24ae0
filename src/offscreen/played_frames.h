// The frames of a file as a game plays them, for render --animate and
// preview: the image arrays of each frame and of its mask, how long each
// stays, the tags, and what a game draws them over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colours/mapping.h"
#include "formats/animation.h"
#include "machine/int_array.h"
#include "offscreen/headless.h"

namespace offscreen {

struct PlayedFrames {
    int width = 0, height = 0;
    std::vector<rt::IntArray> sprites;
    std::vector<rt::IntArray> masks;  // one for each sprite, or none: the sprites drawn with PSET
    std::vector<int> durationsMs;     // one for each sprite
    std::vector<formats::Tag> tags;
    rt::Palette registers;
};

// The frames of `file`: a sprite or mask file (a sheet of convert --grid, its
// mask beside it when it is a sprite file and there is one; durations and
// tags from the picture with frames beside it when it has as many frames), or
// a picture, converted as convert converts it. `delayMs`, when given, is
// every frame's duration; otherwise the file's, or kDefaultDelayMs. Why not,
// or nothing. A file that cannot be opened throws rt::ServiceFailure.
std::optional<std::string> loadPlayedFrames(Headless& h, const std::filesystem::path& file, colours::ReferencePalette& palette,
                                            const colours::ColourOptions& colours, std::optional<int> delayMs, PlayedFrames& out);

// The files that playing `file` may read: the file; for a sprite or mask
// file (or a file whose name does not say it is a picture), the mask beside
// a sprite file and the picture with frames beside it.
std::vector<std::filesystem::path> filesPlayed(const std::filesystem::path& file);

// The background `file` (a picture of 640x480 at most, refused from its
// header when larger, its colours taken as convert takes them, against
// `palette`); why not, naming the file, or nothing.
std::optional<std::string> loadBackground(const std::filesystem::path& file, colours::ReferencePalette& palette,
                                          const colours::ColourOptions& colours, colours::Picture16& out);

// What a game shows: the background (colour 0 without one) drawn at the top
// left corner over `width` x `height`, then frame `k` PUT at (x, y), its mask
// with AND and the sprite with OR (the sprite alone with PSET without masks).
void drawFrame(rt::Machine& m, const PlayedFrames& frames, int k, const colours::Picture16* background, int width, int height,
               int x, int y);

}  // namespace offscreen
