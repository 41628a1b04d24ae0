#include "offscreen/input_file.h"

#include <algorithm>
#include <utility>

#include "basic/bsave.h"
#include "formats/file_source.h"
#include "images/affiche_spt.h"
#include "machine/image_array.h"
#include "system/cp850.h"

namespace offscreen {
namespace {

FileKind kindAtStart(const formats::ByteSource& source, const std::filesystem::path& file)
{
    return kindOf(source.read(0, std::min(kKindBytes, source.length)), source.length, file);
}

// `source`, the file `file` of `kind`, read as a picture (formats::readPictureFile);
// `forItsKind` tells whether it was refused for its kind.
formats::PictureFile readPicture(const formats::ByteSource& source, const std::filesystem::path& file, FileKind kind,
                                 const formats::PictureLimits& limits, const formats::LayerChoice& layers, bool& forItsKind)
{
    formats::PictureFile read;
    // The bitmap reader asks no "BM" of a file that has no other picture's
    // signature: only what it could not read is said to be no picture.
    if (mayBe(Wanted::picture, kind)) read = formats::readPictureFile(source, limits, layers);
    forItsKind = !mayBe(Wanted::picture, kind) || (read.frames.refusal && kind == FileKind::other);
    if (forItsKind) read.frames.refusal = wrongKind(Wanted::picture, kind, file);
    return read;
}

}  // namespace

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
    namedByBytes_ = true;
    rt::File1& f = p_.machine.file1();
    const std::string start = f.read(std::min(formats::kSignatureBytes, f.length()));
    f.seek(0);
    return formats::isPictureStart(start);
}

FileKind InputFile::kind()
{
    if (!kind_) {
        kind_ = kindAtStart(formats::fileSource(p_.machine.file1()), file_);
        p_.machine.file1().seek(0);
    }
    return *kind_;
}

formats::PictureFile InputFile::picture(const formats::PictureLimits& limits, const formats::LayerChoice& layers)
{
    const FileKind k = kind();
    formats::PictureFile read = readPicture(formats::fileSource(p_.machine.file1()), file_, k, limits, layers, refusedForItsKind_);
    p_.machine.file1().close();
    read_ = true;
    return read;
}

sheets::SpriteFile InputFile::sprite()
{
    const Wanted wanted = namedByBytes_ ? Wanted::either : Wanted::sprite;
    const FileKind k = kind();
    sheets::SpriteFile found;
    rt::File1& f = p_.machine.file1();
    found.length = f.length();
    if (!mayBe(wanted, k)) {
        found.refusal = wrongKind(wanted, k, file_);
        refusedForItsKind_ = true;
        f.close();
        read_ = true;
        return found;
    }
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
    // A file of no known kind is said to be no sprite, with what the viewer
    // saw in it, unless its name says it is one (a damaged sprite).
    if (found.refusal && k == FileKind::other && formats::isPictureName(file_) != false) {
        found.refusal = wrongKind(wanted, k, file_) + " (" + *found.refusal + ")";
        refusedForItsKind_ = true;
    }
    return found;
}

sheets::SpriteFile loadSprite(Programme& p, const std::filesystem::path& file) { return InputFile(p, file).sprite(); }

formats::PictureFile loadPicture(const std::filesystem::path& file, const formats::PictureLimits& limits,
                                 const formats::LayerChoice& layers)
{
    rt::File1 f;
    f.open(file, rt::utf8ToCp850(file.string()));
    const formats::ByteSource source = formats::fileSource(f);
    bool forItsKind = false;
    return readPicture(source, file, kindAtStart(source, file), limits, layers, forItsKind);
}

colours::ReferencePalette referencePalette(std::optional<std::filesystem::path> chosen, std::filesystem::path base)
{
    return {std::move(chosen), std::move(base), [](const std::filesystem::path& file) { return loadPicture(file); }};
}

}  // namespace offscreen
