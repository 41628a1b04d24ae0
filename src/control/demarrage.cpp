/*
 * Sets the program's starting state, then alternates between the menu and the file picker: one
 * menu choice serves for file after file until the picker leaves fichierChoisi at 0.
 */
#include "control/demarrage.h"

#include "control/choix.h"
#include "images/affiche_bmp.h"
#include "images/affiche_spt.h"
#include "images/choix_fichier.h"
#include "images/palette_bmp.h"
#include "images/pixels_bmp.h"
#include "keyboard/clavier.h"
#include "screens/menu.h"

void Demarrage(Programme& p)
{
    p.sprite.redim(10);
    p.image.redim(10);
    p.chemin = ".\\SPRITES\\";
    p.machine.setTitle(p.chemin);
    p.fichierChoisi = 0;
    p.choix = 0;
    p.machine.screen12();
    ChargePalette(p);
}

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
            if (p.choix == 1) {
                AfficheSpt(p);
            } else {
                // Choices above 1 take the bitmap path: the pixels are read only once the header
                // has been accepted, otherwise control goes straight back to the picker.
                LitEnteteBmp(p);
                if (BmpAffichable(p)) {
                    LitPixels(p);
                    AfficheBmp(p);
                }
            }
        }
    }
}
