/*
 * Turns the confirmed picture into sprite and mask files. ValideImage must run before the
 * captures, since both start from the copy it keeps, which later text on the screen cannot alter.
 * The one array `sprite` serves capture, writing and drawing in turn, so the sprite is written and
 * drawn before the mask's capture replaces it.
 */
#include "images/export.h"

#include <algorithm>
#include <vector>

#include "images/donnees.h"
#include "images/refus.h"
#include "keyboard/clavier.h"
#include "machine/image_array.h"
#include "system/cp850.h"
#include "system/safe_write.h"

namespace {

// Captures the rectangle of the header's size from `ecran` into `sprite`, sized
// for its complete image array whatever the bitmap's byte count.
void Capture(Programme& p, const rt::Screen& ecran)
{
    // redim takes the last index, hence one less than the word count; the corners below are
    // inclusive, hence one less than the size.
    p.sprite.redim(static_cast<int>(rt::imageArrayWords(p.largeur, p.hauteur)) - 1);
    rt::getImage(ecran, 0, 0, p.largeur - 1, p.hauteur - 1, p.sprite);
}

// Writes the complete image array held in `sprite`; false (after telling the
// user) when the file could not be written.
bool Ecrit(Programme& p, const std::string& fichier)
{
    try {
        p.machine.writeWords(fichier, p.sprite, rt::imageArrayWords(p.largeur, p.hauteur));
        return true;
    } catch (const rt::WriteFailure& echec) {
        RefuseFichier(p, fichier, std::string("écriture impossible : ") + echec.what() +
                                      " (un fichier déjà là est resté intact)");
        return false;
    }
}

}  // namespace

void ValideImage(Programme& p)
{
    const rt::Screen& ecran = p.machine.screen();
    // Nothing is clamped here: the picture's width and height must already fit the screen.
    for (int y = 0; y < p.hauteur; ++y)
        std::copy_n(ecran.pixels().begin() + y * rt::kWidth, p.largeur, p.imageValidee.writableRow(y));
}

void CaptureSprite(Programme& p) { Capture(p, p.imageValidee); }

void CaptureMasque(Programme& p)
{
    // The mask of the confirmed picture, whatever text stands on it now.
    std::vector<std::uint8_t> noirs(static_cast<std::size_t>(p.largeur));
    // One buffer serves every row, so the pointer returned holds good only until the next call.
    CaptureMasque(p, [&](int y) {
        const auto rang = p.imageValidee.pixels().begin() + y * rt::kWidth;
        std::transform(rang, rang + p.largeur, noirs.begin(), [](std::uint8_t c) { return c == 0; });
        return noirs.data();
    });
}

void CaptureMasque(Programme& p, const std::function<const std::uint8_t*(int y)>& transparentRow)
{
    rt::Screen& ecran = p.machine.screen();
    for (int y = 0; y < p.hauteur; ++y) {
        const std::uint8_t* transparent = transparentRow(y);
        std::uint8_t* rang = ecran.writableRow(y);
        const int largeur = p.largeur;
        // Colour 15 where the picture is transparent, 0 elsewhere. Every pixel of the rectangle is
        // rewritten before the capture, so text printed over it does not reach the mask.
        for (int x = 0; x < largeur; ++x) rang[x] = transparent[x] ? 15 : 0;
    }
    Capture(p, ecran);
}

Position PositionCopie(int largeur, int hauteur)
{
    // The copy goes below a wide picture when there is room: 400x238 is copied at row 239 and ends
    // at row 476. A wide picture of height 239 or more is covered by its own copy, and a 100x50
    // one gets it on its right, at column 101.
    if (largeur > 319 && hauteur < 239) return {0, hauteur + 1};
    if (largeur > 319) return {0, 0};
    if (largeur <= 318 && hauteur > 239) return {largeur + 1, 0};
    if (largeur == 319 && hauteur > 239) return {0, 0};
    return {largeur + 1, 0};
}

void SauveSprite(Programme& p)
{
    rt::Machine& m = p.machine;
    m.locate(21, 23);
    m.print(" Transformation BMP-SPT en cours ", true);
    CaptureSprite(p);
    // A failed sprite stops here, before any copy is drawn or mask attempted.
    if (!Ecrit(p, p.fichierSpt)) return;
    const Position copie = PositionCopie(p.largeur, p.hauteur);
    m.put(copie.x, copie.y, p.sprite, rt::PutMode::Pset);
    if (p.choix == 4 && !SauveMasque(p)) return;
    m.locate(23, 20);
    m.print("     ***  Opération terminée  ***              "_dos, true);
    AttendTouche(p);
    ViderClavier(p);
}

bool SauveMasque(Programme& p)
{
    rt::Machine& m = p.machine;
    const int rang = RangDonnees(p.hauteur);
    // The path, then a spacing of five blanks.
    LigneDonnees(m, rang, "Affichage du masque " + p.fichierMsk + std::string(5, ' '));
    LignesDimensions(p, rang + 1);
    CaptureMasque(p);
    if (!Ecrit(p, p.fichierMsk)) return false;
    m.put(0, 0, p.sprite, rt::PutMode::Pset);
    // Longer than the line it replaces on this row, so nothing of the old text remains.
    LigneDonnees(m, rang, "Fichier " + p.fichierMsk + " Sauvegardé          "_dos);
    return true;
}
