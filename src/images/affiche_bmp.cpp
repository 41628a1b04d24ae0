#include "images/affiche_bmp.h"

#include <algorithm>

#include "images/donnees.h"
#include "images/export.h"
#include "keyboard/clavier.h"
#include "machine/keyboard.h"
#include "system/cp850.h"

namespace {

// The viewer keeps its counters and sizes in single-precision reals.
struct Vue {
    float largeurVue;
    float hauteurVue;
};

constexpr int kRangLargeur = 27, kRangHauteur = 29, kColonneValeur = 77;

void CadreLargeur(rt::Machine& m, int couleur) { m.box(538, 413, 636, 434, couleur); }
void CadreHauteur(rt::Machine& m, int couleur) { m.box(538, 445, 636, 466, couleur); }

// Draws the bytes two pixels each, rows of INT(largeurVue/2)+1 bytes from the
// bottom row up, pass after pass, until the bytes run out. The viewer's reals
// hold whole numbers, so the drawing counts in integers; `nbCouleurs` is 16,
// so a byte splits into its high and low four bits.
void Dessine(Programme& p, const Vue& vue)
{
    const long taille = p.taille;
    const int bas = static_cast<int>(vue.hauteurVue), borne = static_cast<int>(vue.largeurVue);
    if (bas < 0 || borne < 0) return;  // Left stops at 0: never reached
    const long parRang = borne / 2 + 1;
    const std::int16_t* octets = p.image.words().data() + 1;
    rt::Screen& ecran = p.machine.screen();
    long k = 0;
    for (;;) {
        for (int y = bas; y >= 0; --y) {
            const long debut = k, fin = std::min(k + parRang, taille);
            if (y < rt::kHeight) {
                // Pixels past the right edge are not drawn.
                std::uint8_t* rang = ecran.writableRow(y);
                const long dansEcran = std::min(fin, debut + rt::kWidth / 2);
                for (long i = 0; k < dansEcran; ++k, i += 2) {
                    const int v = octets[k];
                    rang[i] = static_cast<std::uint8_t>((v >> 4) & 15);
                    rang[i + 1] = static_cast<std::uint8_t>(v & 15);
                }
            }
            k = fin;
            if (k >= taille) return;
        }
    }
}

// One key; false once Enter has confirmed the picture.
bool Regle(Programme& p, Vue& vue)
{
    rt::Machine& m = p.machine;
    ViderClavier(p);
    AttendTouche(p);
    switch (codeTouche(p.touche)) {
    case rt::code::Enter:
        p.etat = -1;
        break;
    case rt::scan::F1:
        AideReglages(p);
        break;
    case rt::scan::Up:
        p.etat = 1;
        CadreHauteur(m, 0);
        CadreLargeur(m, 5);
        break;
    case rt::scan::Down:
        p.etat = 0;
        CadreHauteur(m, 5);
        CadreLargeur(m, 0);
        break;
    case rt::scan::Right:
        if (p.etat == 0) {
            ++vue.hauteurVue;
            m.locate(kRangHauteur, kColonneValeur);
            m.printUsing3(static_cast<long>(vue.hauteurVue), false);
        } else {
            ++vue.largeurVue;
            m.locate(kRangLargeur, kColonneValeur);
            m.printUsing3(static_cast<long>(vue.largeurVue), true);
        }
        break;
    case rt::scan::Left:
        // A value of 0 goes no lower: every row must take at least one byte,
        // or the drawing would never end.
        if (p.etat == 0 && vue.hauteurVue > 0) {
            --vue.hauteurVue;
            m.fillBox(0, 0, static_cast<int>(vue.largeurVue), static_cast<int>(vue.hauteurVue) + 1, 0);
            m.locate(kRangHauteur, kColonneValeur);
            m.printUsing3(static_cast<long>(vue.hauteurVue), false);
        } else if (p.etat != 0 && vue.largeurVue > 0) {
            --vue.largeurVue;
            m.fillBox(0, 0, static_cast<int>(vue.largeurVue) + 2, static_cast<int>(vue.hauteurVue), 0);
            m.locate(kRangLargeur, kColonneValeur);
            m.printUsing3(static_cast<long>(vue.largeurVue), true);
        }
        break;
    default:
        break;
    }
    return p.etat != -1;
}

}  // namespace

int LargeurDroite(int largeur)
{
    const int k = (largeur + 7) / 8;
    return largeur == 8 * k - 1 || largeur == 8 * k ? 8 * k - 1 : 8 * k - 2;
}

void AfficheBmp(Programme& p)
{
    rt::Machine& m = p.machine;
    m.cls();
    m.fillBox(540, 415, 639, 479, 0);
    Vue vue{static_cast<float>(p.largeur), static_cast<float>(static_cast<std::int16_t>(p.hauteur - 1))};
    m.locate(kRangLargeur, 69);
    m.print("Largeur ", true);
    m.locate(kRangHauteur, 69);
    m.print("Hauteur ", false);
    m.locate(kRangHauteur, 1);
    m.print("<F1> Aide", false);
    m.locate(kRangLargeur, 64);
    m.printUsing3(static_cast<long>(vue.largeurVue), true);
    m.locate(kRangHauteur, 64);
    m.printUsing3(static_cast<long>(vue.hauteurVue), false);
    m.locate(kRangLargeur, kColonneValeur);
    m.printUsing3(static_cast<long>(vue.largeurVue), true);
    m.locate(kRangHauteur, kColonneValeur);
    m.printUsing3(static_cast<long>(vue.hauteurVue), false);
    CadreLargeur(m, 5);

    do {
        Dessine(p, vue);
    } while (Regle(p, vue));

    ValideImage(p);
    const int rang = RangDonnees(p.hauteur);
    LigneDonnees(m, rang, "Fichier :" + p.fichier);
    LignesDimensions(p, rang + 1);
    if (p.choix == 2) {
        AttendTouche(p);
        ViderClavier(p);
    } else {
        m.sleep(1);
    }
    if (p.choix > 2) SauveSprite(p);
}

void AideReglages(Programme& p)
{
    rt::Machine& m = p.machine;
    m.locate(27, 1);
    m.print("  Si l'image  affichée  n'est pas nette,"_dos, true);
    m.locate(28, 1);
    m.print("modifier ses paramètres avec les flèches"_dos, true);
    m.locate(29, 1);
    m.print("du clavier.            <ENTRER> quand OK", false);
}
