// How the commands tell files apart by name: pictures, sprites and masks, and
// the two files of a pair.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/read_frames.h"

namespace commands {

// Named .bmp, .png, .gif, .aseprite or .ase, or of a name other than .spt
// and .msk and beginning with "BM" or the signature of another picture format.
bool isPictureFile(const std::filesystem::path& file);
// The reader the first bytes of `file` call for.
formats::PictureFormat pictureFormat(const std::filesystem::path& file);
// Named .msk, in any case.
bool isMaskFile(const std::filesystem::path& file);

// The other file of a sprite and mask pair: NAME.msk for NAME.spt, NAME.spt
// for anything else, in the case of the extension given.
std::filesystem::path companion(const std::filesystem::path& file);

// The files named on the command line. A name with * or ? in its last part
// that names no file (the shell found nothing for it, "*.bmp" for BALLE.BMP)
// stands for the files of its folder it matches without regard to case, as
// under DOS, in the order of their names; one that matches nothing is kept,
// to be reported missing.
std::vector<std::filesystem::path> expandPatterns(const std::vector<std::string>& names);

}  // namespace commands
