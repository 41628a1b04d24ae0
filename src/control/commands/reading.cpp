#include "control/commands/reading.h"

#include "control/commands/bsave.h"
#include "images/affiche_spt.h"
#include "images/palette_bmp.h"
#include "images/pixels_bmp.h"
#include "runtime/cp850.h"
#include "runtime/image_array.h"

namespace commands {
namespace {

constexpr long kHeaderBytes = 118;  // file header, information header and 16 colours

void open(Programme& p, const std::filesystem::path& file)
{
    p.machine.file1().open(file, rt::utf8ToCp850(file.string()));
}

// The header up to the colour table, read into the registers for a 4-bit
// bitmap; file 1 stays open at the first pixel byte unless there is a refusal.
std::optional<std::string> readHeader(Programme& p, BitmapFile& found)
{
    rt::File1& f = p.machine.file1();
    found.length = f.length();
    if (found.length < kHeaderBytes)
        return std::to_string(found.length) + " octet(s) : trop court pour un BMP (118 au moins)";
    found.bits = LitDimensionsBmp(p);
    if (found.bits != 4)
        return std::to_string(found.bits) + " bits par pixel : il faut un BMP de 16 couleurs (4 bits par pixel)";
    LitCouleursBmp(p);
    found.pixelBytes = f.length() - f.position();
    return std::nullopt;
}

}  // namespace

BitmapFile loadBitmap(Programme& p, const std::filesystem::path& file, bool pixels)
{
    BitmapFile found;
    open(p, file);
    found.refusal = readHeader(p, found);
    if (!found.refusal) found.refusal = RaisonRefusBmp(p);
    if (!found.refusal) {
        // The viewer would draw the missing rows from whatever the screen held.
        const long rows = rt::imageArrayBytes(p.largeur, p.hauteur) - 4;
        if (found.pixelBytes < rows)
            found.refusal = std::to_string(found.pixelBytes) + " octets d'image pour " + std::to_string(p.largeur) +
                            "x" + std::to_string(p.hauteur) + " : il en faut " + std::to_string(rows) +
                            " (fichier tronqué)";
    }
    if (!found.refusal && pixels) LitPixels(p);
    p.machine.file1().close();
    return found;
}

std::optional<std::string> loadPalette(Programme& p, const std::filesystem::path& file)
{
    BitmapFile found;
    open(p, file);
    const auto refusal = readHeader(p, found);
    p.machine.file1().close();
    return refusal;
}

SpriteFile loadSprite(Programme& p, const std::filesystem::path& file)
{
    SpriteFile found;
    open(p, file);
    rt::File1& f = p.machine.file1();
    found.length = f.length();
    if (found.length >= kBsaveHeaderBytes) {
        const std::string start = f.read(kBsaveHeaderBytes);
        // A plain file whose first bytes happen to look like the header still
        // holds the complete image array its first two words describe.
        const auto word = [&](int i) { return static_cast<std::int16_t>(wordAt(start, 2 * i)); };
        const bool plainComplete = word(0) > 0 && word(1) > 0 &&
                                   rt::imageArrayBytes(word(0), word(1)) == found.length;
        found.bsave = isBsaveHeader(start, found.length) && !plainComplete;
        // The header's 7 bytes have been read by now: a plain file must be opened again for
        // LitSprite to start at word 0, while a BSAVE file already stands at its first word.
        if (!found.bsave) {
            f.close();
            open(p, file);
        }
    }
    found.refusal = LitSprite(p);
    return found;
}

}  // namespace commands
