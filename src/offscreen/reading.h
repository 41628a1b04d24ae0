// The files the commands take, read by the interactive program's own routines
// on a machine without a screen or keys: the same bitmap header reader, checks,
// pixel reader and sprite reader, with a French reason where the program would
// show a message and wait for a key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "state/programme.h"
#include "hosts/headless_host.h"
#include "machine/machine.h"

namespace offscreen {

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

}  // namespace offscreen
