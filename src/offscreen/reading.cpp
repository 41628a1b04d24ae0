/*
 * Reads bitmaps and sprite files through the program's own Lit routines, with the file open as
 * file 1 of the machine. The data lands in the Programme; what is returned says mainly whether the
 * file was taken.
 */
#include "offscreen/reading.h"

#include "basic/bsave.h"
#include "formats/bmp/reader.h"
#include "formats/read_frames.h"
#include "images/affiche_spt.h"
#include "formats/file_source.h"
#include "images/palette_bmp.h"
#include "images/pixels_bmp.h"
#include "system/cp850.h"
#include "machine/image_array.h"

namespace offscreen {
namespace {

void open(Programme& p, const std::filesystem::path& file)
{
    p.machine.file1().open(file, rt::utf8ToCp850(file.string()));
}

}  // namespace

const formats::Bmp& loadBitmap(Programme& p, const std::filesystem::path& file, bool pixels)
{
    open(p, file);
    LitBmp(p);
    if (!p.bmp.refusal && pixels) LitPixels(p);
    p.machine.file1().close();
    return p.bmp;
}

SpriteFile loadSprite(Programme& p, const std::filesystem::path& file)
{
    SpriteFile found;
    open(p, file);
    rt::File1& f = p.machine.file1();
    found.length = f.length();
    if (found.length >= basic::kBsaveHeaderBytes) {
        const std::string start = f.read(basic::kBsaveHeaderBytes);
        // A plain file whose first bytes happen to look like the header still
        // holds the complete image array its first two words describe.
        const auto word = [&](int i) { return static_cast<std::int16_t>(basic::wordAt(start, 2 * i)); };
        const bool plainComplete = word(0) > 0 && word(1) > 0 &&
                                   rt::imageArrayBytes(word(0), word(1)) == found.length;
        found.bsave = basic::isBsaveHeader(start, found.length) && !plainComplete;
        // The look at the header has moved file 1 past its 7 bytes. That suits a BSAVE file, whose
        // words start there; any other is reopened so that LitSprite begins at byte 0. A file
        // shorter than the header was not read from and needs nothing.
        if (!found.bsave) {
            f.close();
            open(p, file);
        }
    }
    found.refusal = LitSprite(p);
    return found;
}

}  // namespace offscreen
