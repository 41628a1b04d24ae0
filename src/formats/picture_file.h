// Picture files as the commands read them: told from sprite files by their
// names or first bytes, opened as file 1 of no machine (with its French
// reasons when a file cannot be opened), and read by the reader their first
// bytes call for, within the largest picture any command takes.
#pragma once

#include <filesystem>

#include "formats/animation.h"
#include "formats/bmp/reader.h"
#include "formats/picture.h"
#include "formats/read_frames.h"

namespace formats {

// The largest picture any command takes: a sheet may be larger than the
// screen, its frames may not (see sheets/limits.h). Its sprite array takes
// half a byte a pixel at the least, so that a sheet of more pixels would give
// a file larger than the 640 KB a DOS program has in all.
inline constexpr long kSheetPixels = 2 * 640 * 1024;
inline const PictureLimits kPictureLimits{32767, 32767, kSheetPixels};

// Named .bmp, .png, .gif, .aseprite or .ase, or of a name other than .spt
// and .msk and beginning with "BM" or the signature of another picture format.
bool isPictureFile(const std::filesystem::path& file);
// The reader the first bytes of `file` call for.
PictureFormat pictureFormat(const std::filesystem::path& file);

// `file` read as a picture within `limits`: a PNG by its signature, else a
// bitmap of any depth. A file that cannot be opened throws rt::ServiceFailure
// with its message.
PictureRead loadPicture(const std::filesystem::path& file, const PictureLimits& limits = kPictureLimits);

// `file` with its frames (a GIF, an Aseprite file of the `layers` chosen),
// or any other picture as one frame, within `limits`: readAnimation. A file
// that cannot be opened throws rt::ServiceFailure with its message.
AnimationRead loadAnimation(const std::filesystem::path& file, const LayerChoice& layers,
                            const PictureLimits& limits = kPictureLimits);

// The headers and colour table of the bitmap `file`, of any depth, and its
// rows when they can be read within kPictureLimits. A file that cannot be
// opened throws rt::ServiceFailure.
Bmp loadAnyBitmap(const std::filesystem::path& file);

}  // namespace formats
