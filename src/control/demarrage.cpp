#include "control/demarrage.h"

#include "control/clavier.h"
#include "images/choix_fichier.h"
#include "images/palette_bmp.h"
#include "screens/menu.h"

void Demarrage(Programme& p)
{
    p.sprite.redim(10);
    p.image.redim(10);
    p.chemin = ".\\SPRITES\\";
    p.fichierChoisi = 0;
    p.choix = 0;
    p.machine.screen12();
    ChargePalette(p);
}

namespace {

// The viewers come with their own changes; until then the file selected is
// handed back and the file list shown again.
void Affiche(Programme& p)
{
    if (p.choix != 1) LitEnteteBmp(p);
    p.machine.file1().close();
}

}  // namespace

void BouclePrincipale(Programme& p)
{
    for (;;) {
        AfficheMenu(p);
        do {
            ViderClavier(p);
            LitChoix(p);
        } while (p.choix <= 0);
        for (;;) {
            do {
                ChoixFichier(p);
            } while (p.etat != 1);
            if (p.fichierChoisi == 0) {
                p.etat = 0;
                break;
            }
            Affiche(p);
        }
    }
}
