#include "images/palette_bmp.h"

#include <cmath>

#include "formats/file_source.h"
#include "system/cp850.h"
#include "system/failure.h"

const formats::BmpLimits kLimitesAfficheur{rt::kWidth, rt::kHeight, 32767, 4, 0, true};

namespace {

// The colour table into registers 0 to its last entry; the registers past it
// keep their colours.
void LitCouleursBmp(Programme& p)
{
    p.nbCouleurs = 16;
    const auto& table = p.bmp.colours;
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(table.size()); ++i) {
        const float bleu = table[i].blue, vert = table[i].green, rouge = table[i].red;
        p.regs.ax = 0x1010;
        p.regs.bx = i;
        p.regs.cx = static_cast<std::int16_t>(std::floor(vert * 256 / 4 + bleu / 4));
        p.regs.dx = static_cast<std::int16_t>(std::floor(rouge * 256 / 4));
        p.machine.interrupt10(p.regs);
    }
}

}  // namespace

void ChargePalette(Programme& p)
{
    p.fichier = p.chemin + "PAL.BMP";
    try {
        p.machine.open(p.fichier);
    } catch (const rt::ServiceFailure& failure) {
        // Started from an installed package in any folder: say where a working folder comes from.
        throw rt::ServiceFailure(std::string(failure.what()) +
                                 "\nlancez sprite12-fenetre, qui prépare ~/sprite12, ou créez SPRITES/PAL.BMP ici");
    }
    LitEnteteBmp(p);
    // Only its colours count: its pixel rows may be anything, or nothing.
    if (!p.bmp.coloursRead) throw rt::ServiceFailure(rt::cp850ToUtf8(p.fichier) + " : " + *p.bmp.refusal);
    p.machine.file1().close();
}

void LitEnteteBmp(Programme& p)
{
    LitBmp(p);
    if (p.bmp.headerRead && p.bmp.bits != 4) {
        // Every other depth takes the stop; nothing of the colour table has been read.
        p.machine.cls();
        p.machine.print("Nombre de couleurs incorrect pour continuer", true);
        p.machine.sleep(0);
        p.machine.end();
    }
}

void LitBmp(Programme& p)
{
    p.bmp = formats::readBmp(formats::fileSource(p.machine.file1()), kLimitesAfficheur);
    if (!p.bmp.headerRead) return;
    p.largeur = static_cast<std::int16_t>(p.bmp.width);
    p.hauteur = static_cast<std::int16_t>(p.bmp.rowCount());
    if (p.bmp.coloursRead) LitCouleursBmp(p);
}
