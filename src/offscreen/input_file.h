// The files the commands take, each opened once, as file 1 of the command's
// machine, and read as the interactive program reads them: a picture by the
// reader its first bytes call for, a sprite or mask file by the sprite
// viewer's own routine, with a French reason where the program would show a
// message and wait for a key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "formats/picture_file.h"
#include "sheets/sprite_files.h"
#include "state/programme.h"

namespace offscreen {

// A file one command reads, open as file 1 of `p`'s machine until it is read
// (or, unread, until it goes).
class InputFile {
public:
    // A file that cannot be opened throws rt::ServiceFailure with its message.
    InputFile(Programme& p, const std::filesystem::path& file);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // A picture by its name, else by its first bytes (formats::isPictureStart).
    bool isPicture();
    // The picture it holds, read within `limits`.
    formats::PictureFile picture(const formats::PictureLimits& limits = formats::kPictureLimits,
                                 const formats::LayerChoice& layers = {});
    // Its words as the sprite viewer reads them, past a BSAVE header when it has one.
    sheets::SpriteFile sprite();

private:
    Programme& p_;
    std::filesystem::path file_;
    bool read_ = false;  // and file 1 closed, perhaps open again for another file
};

// The sprite or mask `file`, opened and read as the sprite viewer reads it.
// A file that cannot be opened throws rt::ServiceFailure with its message.
sheets::SpriteFile loadSprite(Programme& p, const std::filesystem::path& file);

}  // namespace offscreen
