#include "images/palette_bmp.h"

#include <cmath>

#include "runtime/cp850.h"

namespace {

int lireOctet(Programme& p)
{
    return static_cast<unsigned char>(p.machine.file1().read(1)[0]);
}

// Two one-byte reads, low byte first, the high byte shifted within 16 bits:
// a high byte of 128 or more gives a negative value.
std::int16_t lireMot(Programme& p)
{
    const int bas = lireOctet(p);
    const int haut = lireOctet(p);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((haut << 8) + bas));
}

void sauter(Programme& p, long octets) { p.machine.file1().read(octets); }

}  // namespace

void ChargePalette(Programme& p)
{
    p.fichier = p.chemin + "PAL.BMP";
    p.machine.open(p.fichier);
    LitEnteteBmp(p);
    p.machine.file1().close();
}

void LitEnteteBmp(Programme& p)
{
    if (LitDimensionsBmp(p) != 4) {
        // Every other depth takes the stop; nothing of the colour table has been read.
        p.machine.cls();
        p.machine.print("Nombre de couleurs incorrect pour continuer", true);
        p.machine.sleep(0);
        p.machine.end();
    }
    LitCouleursBmp(p);
}

std::int16_t LitDimensionsBmp(Programme& p)
{
    sauter(p, 18);
    p.largeur = lireMot(p);
    sauter(p, 2);
    p.hauteur = lireMot(p);
    sauter(p, 4);
    return lireMot(p);
}

void LitCouleursBmp(Programme& p)
{
    p.nbCouleurs = 16;
    sauter(p, 24);
    for (std::int16_t i = 0; i <= p.nbCouleurs - 1; ++i) {
        const float bleu = static_cast<float>(lireOctet(p));
        const float vert = static_cast<float>(lireOctet(p));
        const float rouge = static_cast<float>(lireOctet(p));
        lireOctet(p);  // reserved
        p.regs.ax = 0x1010;
        p.regs.bx = i;
        p.regs.cx = static_cast<std::int16_t>(std::floor(vert * 256 / 4 + bleu / 4));
        p.regs.dx = static_cast<std::int16_t>(std::floor(rouge * 256 / 4));
        p.machine.interrupt10(p.regs);
    }
}
