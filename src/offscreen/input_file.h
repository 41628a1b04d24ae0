// The files the commands take, each opened once, as file 1 of the command's
// machine, and read as the interactive program reads them: a picture by the
// reader its first bytes call for, a sprite or mask file by the sprite
// viewer's own routine, with a French reason where the program would show a
// message and wait for a key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "colours/reference_palette.h"
#include "formats/picture_file.h"
#include "offscreen/file_kind.h"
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
    // What its first bytes say it is: read before picture() or sprite(),
    // which ask it themselves, close the file, and keep the answer.
    FileKind kind();
    // The picture it holds, read within `limits`; refused unread, or once its
    // reader refused it, as not being one (wrongKind) when its first bytes
    // say it is something else.
    formats::PictureFile picture(const formats::PictureLimits& limits = formats::kPictureLimits,
                                 const formats::LayerChoice& layers = {});
    // Its words as the sprite viewer reads them, past a BSAVE header when it
    // has one; refused as not being a sprite when its first bytes say it is
    // something else (as being neither a sprite nor a picture when its name
    // left the choice to isPicture).
    sheets::SpriteFile sprite();
    // Whether picture() or sprite() refused the file for its kind rather than
    // for what it holds.
    bool refusedForItsKind() const { return refusedForItsKind_; }

private:
    Programme& p_;
    std::filesystem::path file_;
    bool read_ = false;  // and file 1 closed, perhaps open again for another file
    std::optional<FileKind> kind_;
    bool namedByBytes_ = false;  // isPicture() found no answer in the name
    bool refusedForItsKind_ = false;
};

// The sprite or mask `file`, opened and read as the sprite viewer reads it.
// A file that cannot be opened throws rt::ServiceFailure with its message.
sheets::SpriteFile loadSprite(Programme& p, const std::filesystem::path& file);

// The picture `file`, opened once as file 1 of no machine and read as
// InputFile::picture reads it. A file that cannot be opened throws
// rt::ServiceFailure with its message.
formats::PictureFile loadPicture(const std::filesystem::path& file, const formats::PictureLimits& limits = formats::kPictureLimits,
                                 const formats::LayerChoice& layers = {});

// The reference palette of the commands: its file read by loadPicture, so
// that a sprite or a text given for it is refused as what it is.
colours::ReferencePalette referencePalette(std::optional<std::filesystem::path> chosen, std::filesystem::path base);

}  // namespace offscreen
