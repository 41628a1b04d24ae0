// The files the commands take, read by the interactive program's own routines
// on a machine without a screen or keys: the same bitmap header reader, checks,
// pixel reader and sprite reader, with a French reason where the program would
// show a message and wait for a key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "state/programme.h"
#include "formats/animation.h"
#include "formats/picture.h"
#include "runtime/headless_host.h"
#include "runtime/machine.h"

namespace commands {

// One command's machine: nothing shown, no key to read, DOS paths from `base`.
struct Headless {
    explicit Headless(const std::filesystem::path& base) : machine(host, base), programme(machine) {}
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    rt::HeadlessHost host{{}};
    rt::Machine machine;
    Programme programme;
};

// Opens `file` as file 1 and reads it through the program's bitmap reader, as
// the viewer does: `largeur` and `hauteur`, and its colour table into the
// registers as far as it could be read. When the bitmap can be taken and
// `pixels` is asked for, LitPixels copies its rows into `image`. File 1 is
// closed afterwards. The result says why not, if not. A file that cannot be
// opened throws rt::ServiceFailure with its message.
const formats::Bmp& loadBitmap(Programme& p, const std::filesystem::path& file, bool pixels);

// The largest picture any command takes: a sheet may be larger than the
// screen, its frames may not (see frames.h). Its sprite array takes half a
// byte a pixel at the least, so that a sheet of more pixels would give a
// file larger than the 640 KB a DOS program has in all.
inline constexpr long kSheetPixels = 2 * 640 * 1024;
inline const formats::PictureLimits kPictureLimits{32767, 32767, kSheetPixels};

// `file` read as a picture within `limits`: a PNG by its signature, else a
// bitmap of any depth. A file that cannot be opened throws rt::ServiceFailure
// with its message.
formats::PictureRead loadPicture(const std::filesystem::path& file,
                                 const formats::PictureLimits& limits = kPictureLimits);

// `file` with its frames (a GIF, an Aseprite file of the `layers` chosen),
// or any other picture as one frame, within `limits`: formats::readAnimation.
// A file that cannot be opened throws rt::ServiceFailure with its message.
formats::AnimationRead loadAnimation(const std::filesystem::path& file, const formats::LayerChoice& layers,
                                     const formats::PictureLimits& limits = kPictureLimits);

// The headers and colour table of the bitmap `file`, of any depth, and its
// rows when they can be read within kPictureLimits. A file that cannot be
// opened throws rt::ServiceFailure.
formats::Bmp loadAnyBitmap(const std::filesystem::path& file);

struct SpriteFile {
    long length = 0;     // bytes of the file
    bool bsave = false;  // the words follow BSAVE's 7-byte header
    // Why the sprite viewer cannot take it: nothing when it can.
    std::optional<std::string> refusal;
};

// Reads the sprite or mask `file` as the sprite viewer does, every whole word
// into `sprite`, past a BSAVE header when it has one. A file that cannot be
// opened throws rt::ServiceFailure with its message.
SpriteFile loadSprite(Programme& p, const std::filesystem::path& file);

}  // namespace commands
