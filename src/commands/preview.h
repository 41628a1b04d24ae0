// sprite12 preview: the frames of a sprite file or of a picture played in a
// loop at the top left corner of the screen, as the game draws them, with the
// keys to pause, step and change the speed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "offscreen/played_frames.h"

namespace commands {

struct PreviewOptions {
    std::filesystem::path input;                   // a sprite file or a picture
    std::optional<std::filesystem::path> over;     // the background, else colour 0
    std::optional<std::filesystem::path> palette;  // for sprite files and pictures taken colour by colour
    bool nearest = false;
    std::optional<int> delayMs;  // each frame's duration, instead of the file's
};

struct Preview {
    offscreen::PlayedFrames frames;
    std::optional<colours::Picture16> background;
};

// The files that loading `options` from `base` reads: what it plays, its
// background, its palette.
std::vector<std::filesystem::path> filesRead(const PreviewOptions& options, const std::filesystem::path& base);

// The frames and the background `options` name, read from `base`; why not,
// or nothing. A file that cannot be opened throws rt::ServiceFailure.
std::optional<std::string> loadPreview(const PreviewOptions& options, const std::filesystem::path& base, Preview& out);

// Plays `preview` on `m` until Esc, or the window closed, ends the run (rt::ProgramEnd).
[[noreturn]] void playPreview(rt::Machine& m, const Preview& preview);

}  // namespace commands
