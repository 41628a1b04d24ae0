// Picture files as the commands read them: told from sprite files by their
// names or first bytes, and read once, by the reader their first bytes call
// for, within the largest picture any command takes.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "formats/animation.h"
#include "formats/picture.h"
#include "formats/read_frames.h"

namespace formats {

// The largest picture any command takes: a sheet may be larger than the
// screen, its frames may not (see sheets/limits.h). Its sprite array takes
// half a byte a pixel at the least, so that a sheet of more pixels would give
// a file larger than the 640 KB a DOS program has in all.
inline constexpr long kSheetPixels = 2 * 640 * 1024;
inline const PictureLimits kPictureLimits{32767, 32767, kSheetPixels};

// What the name of `file` says it is: a picture when named .bmp, .png, .gif,
// .aseprite or .ase, a sprite or mask file when named .spt or .msk (in any
// case); nothing for any other name, whose first bytes tell (isPictureStart).
std::optional<bool> isPictureName(const std::filesystem::path& file);
// Whether `start`, the first bytes of a file (kSignatureBytes of them, or
// all of a shorter file), begins with "BM" or the signature of another
// picture format.
bool isPictureStart(std::string_view start);
// Whether `file` is a picture, by its name, else by its first bytes (a file
// that is not there, or no regular file, is none).
bool isPictureFile(const std::filesystem::path& file);

// `file` opened once, as file 1 of no machine, and read whole within
// `limits` (readPictureFile). A file that cannot be opened throws
// rt::ServiceFailure with its message.
PictureFile loadPictureFile(const std::filesystem::path& file, const PictureLimits& limits = kPictureLimits,
                            const LayerChoice& layers = {});

}  // namespace formats
