// The registers the pictures of a game are mapped onto: the colour table of
// the palette named, else of the game's PAL.BMP, else the 16 standard colours.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "colours/registers.h"
#include "formats/picture_file.h"
#include "machine/screen.h"

namespace colours {

// How a palette file is read: as a picture by its reader, or, for the
// commands, also refused as what it is when it is no picture (a sprite, a
// text) by the layer that tells them apart.
using PictureReader = std::function<formats::PictureFile(const std::filesystem::path&)>;

// The reference palette: the colour table of the picture `chosen`, else of
// SPRITES/PAL.BMP below `base` when there is one, else the 16 standard
// colours; registers past a short table keep the standard colours. Read the
// first time it is needed, so that a picture that keeps its own indices never
// depends on it.
class ReferencePalette {
public:
    ReferencePalette(std::optional<std::filesystem::path> chosen, std::filesystem::path base,
                     PictureReader read = [](const std::filesystem::path& file) { return formats::loadPictureFile(file); })
        : chosen_(std::move(chosen)), base_(std::move(base)), read_(std::move(read))
    {
    }
    // Why the file cannot serve, naming it, or nothing; read once.
    std::optional<std::string> load();
    // The standard colours until a load has succeeded.
    const rt::Palette& registers() const { return registers_; }
    // Where the registers come from, once loaded: "la palette de FILE", or
    // "la palette des 16 couleurs standard".
    const std::string& described() const { return described_; }
    // The file they come from, once loaded; empty for the standard colours.
    const std::string& file() const { return file_; }
    // The file a load reads: the one chosen, else SPRITES/PAL.BMP below the
    // base as the program finds it, there or not.
    std::filesystem::path source() const;
    // The registers with what they found of colours so far, for every
    // picture mapped onto them.
    Registers& mapping();

private:
    // SPRITES/PAL.BMP below the base.
    std::filesystem::path gamesPalette() const;

    std::optional<std::filesystem::path> chosen_;
    std::filesystem::path base_;
    PictureReader read_;
    bool loaded_ = false;
    std::optional<std::string> refusal_;
    rt::Palette registers_ = rt::standardPalette();
    std::string described_ = "la palette des 16 couleurs standard";
    std::string file_;
    std::optional<Registers> mapping_;
};

}  // namespace colours
