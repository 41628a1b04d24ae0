/*
 * Paints the menu from back to front: the filled panels, the widest first, then the texts, since a
 * panel drawn later would cover its text. The call does not return before the credit has had its
 * second on the screen.
 */
#include "screens/menu.h"

#include "screens/panneaux.h"
#include "system/cp850.h"

// The header's extern declaration, seen first, gives this constant external linkage; a const is
// otherwise local to its file.
const char* const kCreditMenu = "(c) 2026 l'équipe sprite12";

namespace {

void texte(rt::Machine& m, int ligne, int colonne, int couleur, const std::string& dos, bool finDeLigne)
{
    m.locate(ligne, colonne, 0);
    m.color(couleur);
    m.print(dos, finDeLigne);
}

}  // namespace

void AfficheMenu(Programme& p)
{
    rt::Machine& m = p.machine;
    Panneau(m, 0, 0, 639, 479, 9, 0, 15);
    CadreGrave(m, 10, 10, 629, 429, 8, 0, 15, 5);
    Panneau(m, 15, 15, 624, 424, 1, 9, 0);
    Panneau(m, 70, 445, 560, 465, 0, 15, 8);
    Panneau(m, 70, 42, 560, 67, 0, 13, 3);
    Panneau(m, 70, 105, 345, 210, 0, 13, 3);
    Panneau(m, 285, 233, 560, 338, 0, 13, 3);
    Panneau(m, 210, 381, 435, 402, 0, 13, 3);

    texte(m, 4, 28, 9, "  M E N U   I M A G E S  ", true);
    texte(m, 8, 23, 14, " LIRE ", true);
    texte(m, 10, 11, 15, "  (1) Afficher des SPRITES", true);
    texte(m, 12, 11, 15, "  (2) Afficher des BMP    ", true);
    texte(m, 16, 48, 14, "TRANSFORMER", true);
    texte(m, 18, 38, 15, "  (3) BMP en sprite SPT", true);
    texte(m, 20, 38, 15, "  (4) BMP en sprites SPT & MSK ", true);
    texte(m, 25, 28, 15, " <F1> pour plus de détails"_dos, true);
    texte(m, 29, 28, 15, rt::utf8ToCp850(kCreditMenu), false);
    m.sleep(1);
    // These 26 characters cover the credit's cells; a longer credit would leave its end in view.
    texte(m, 29, 28, 15, " (5) Changer de répertoire"_dos, false);
}
