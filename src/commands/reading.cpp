/*
 * Opens files for the commands and hands them to the readers. loadBitmap and loadSprite go through
 * file 1 of a programme's machine and leave their results in that programme, where the next load
 * replaces them. The other loaders use a file of their own and return a separate value, so they
 * need no programme and disturb none.
 */
#include "commands/reading.h"

#include "commands/bsave.h"
#include "formats/bmp.h"
#include "formats/read_frames.h"
#include "images/affiche_spt.h"
#include "images/fichier1.h"
#include "images/palette_bmp.h"
#include "images/pixels_bmp.h"
#include "runtime/cp850.h"
#include "runtime/image_array.h"

namespace commands {
namespace {

void open(Programme& p, const std::filesystem::path& file)
{
    p.machine.file1().open(file, rt::utf8ToCp850(file.string()));
}

}  // namespace

const formats::Bmp& loadBitmap(Programme& p, const std::filesystem::path& file, bool pixels)
{
    open(p, file);
    // The header must be read first: it settles whether there is a refusal, and rows are copied
    // only without one. The reference returned is to `p.bmp`, so a later load on the same
    // programme changes what the caller sees.
    LitBmp(p);
    if (!p.bmp.refusal && pixels) LitPixels(p);
    p.machine.file1().close();
    return p.bmp;
}

namespace {

// File 1 of no machine: the picture readers' bytes, with the machine's French
// reasons when the file cannot be opened.
struct OpenFile {
    // The file belongs to this object, so each loader keeps it as a local until its reader has
    // returned.
    explicit OpenFile(const std::filesystem::path& file) { f.open(file, rt::utf8ToCp850(file.string())); }
    rt::File1 f;
};

}  // namespace

formats::PictureRead loadPicture(const std::filesystem::path& file, const formats::PictureLimits& limits)
{
    OpenFile open(file);
    return formats::readPicture(SourceFichier1(open.f), limits);
}

formats::AnimationRead loadAnimation(const std::filesystem::path& file, const formats::LayerChoice& layers,
                                     const formats::PictureLimits& limits)
{
    OpenFile open(file);
    return formats::readAnimation(SourceFichier1(open.f), limits, layers);
}

formats::Bmp loadAnyBitmap(const std::filesystem::path& file)
{
    OpenFile open(file);
    return formats::readBmp(SourceFichier1(open.f), formats::bmpLimits(kPictureLimits));
}

SpriteFile loadSprite(Programme& p, const std::filesystem::path& file)
{
    SpriteFile found;
    open(p, file);
    rt::File1& f = p.machine.file1();
    found.length = f.length();
    // A file shorter than the header cannot have one: it skips the test and is read as plain words
    // from its start.
    if (found.length >= kBsaveHeaderBytes) {
        const std::string start = f.read(kBsaveHeaderBytes);
        // A plain file whose first bytes happen to look like the header still
        // holds the complete image array its first two words describe.
        const auto word = [&](int i) { return static_cast<std::int16_t>(wordAt(start, 2 * i)); };
        // The size must match the file's length exactly, and both words must be positive before
        // they are used as dimensions.
        const bool plainComplete = word(0) > 0 && word(1) > 0 &&
                                   rt::imageArrayBytes(word(0), word(1)) == found.length;
        found.bsave = isBsaveHeader(start, found.length) && !plainComplete;
        // The test has consumed the first 7 bytes. A plain file is reopened so that LitSprite
        // starts at its first word; with a BSAVE header the position is already right, just past
        // it.
        if (!found.bsave) {
            f.close();
            open(p, file);
        }
    }
    found.refusal = LitSprite(p);
    return found;
}

}  // namespace commands
