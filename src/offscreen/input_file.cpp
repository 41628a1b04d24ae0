#include "offscreen/input_file.h"

#include <algorithm>
#include <utility>

#include "basic/bsave.h"
#include "formats/file_source.h"
#include "images/affiche_spt.h"
#include "machine/image_array.h"
#include "system/cp850.h"

namespace offscreen {

InputFile::InputFile(Programme& p, const std::filesystem::path& file) : p_(p), file_(file)
{
    p.machine.file1().open(file, rt::utf8ToCp850(file.string()));
}

InputFile::~InputFile()
{
    if (!read_) p_.machine.file1().close();
}

bool InputFile::isPicture()
{
    if (const auto named = formats::isPictureName(file_)) return *named;
    rt::File1& f = p_.machine.file1();
    const std::string start = f.read(std::min(formats::kSignatureBytes, f.length()));
    f.seek(0);
    return formats::isPictureStart(start);
}

formats::PictureFile InputFile::picture(const formats::PictureLimits& limits, const formats::LayerChoice& layers)
{
    formats::PictureFile read = formats::readPictureFile(formats::fileSource(p_.machine.file1()), limits, layers);
    p_.machine.file1().close();
    read_ = true;
    return read;
}

sheets::SpriteFile InputFile::sprite()
{
    sheets::SpriteFile found;
    rt::File1& f = p_.machine.file1();
    found.length = f.length();
    if (found.length >= basic::kBsaveHeaderBytes) {
        const std::string start = f.read(basic::kBsaveHeaderBytes);
        // A plain file whose first bytes happen to look like the header still
        // holds the complete image array its first two words describe.
        const auto word = [&](int i) { return static_cast<std::int16_t>(basic::wordAt(start, 2 * i)); };
        const bool plainComplete = word(0) > 0 && word(1) > 0 &&
                                   rt::imageArrayBytes(word(0), word(1)) == found.length;
        found.bsave = basic::isBsaveHeader(start, found.length) && !plainComplete;
        if (!found.bsave) f.seek(0);
    }
    // A file too short or too long to be read leaves the array as a new machine's.
    p_.sprite = rt::IntArray();
    found.refusal = LitSprite(p_);
    read_ = true;
    found.words = std::exchange(p_.sprite, rt::IntArray());
    return found;
}

sheets::SpriteFile loadSprite(Programme& p, const std::filesystem::path& file) { return InputFile(p, file).sprite(); }

}  // namespace offscreen
