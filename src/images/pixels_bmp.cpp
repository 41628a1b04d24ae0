/*
 * Reports a refusal recorded in `bmp`, or copies its rows into the 1-based `image`.
 */
#include "images/pixels_bmp.h"

#include "images/refus.h"

bool BmpAffichable(Programme& p)
{
    if (p.bmp.refusal) RefuseFichier(p, p.fichier, *p.bmp.refusal);
    return !p.bmp.refusal;
}

void LitPixels(Programme& p)
{
    const std::string& lignes = p.bmp.rows;
    // Fits 16 bits: LitBmp's limits cap the pixel bytes at 32767.
    p.taille = static_cast<std::int16_t>(lignes.size());
    p.image.redim(p.taille);
    for (int k = 1; k <= p.taille; ++k) p.image[k] = static_cast<unsigned char>(lignes[k - 1]);
    p.machine.file1().close();
}
