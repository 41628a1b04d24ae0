/*
 * Lists the files of the chosen kind, takes a name and opens it as file 1. Callers read the
 * outcome from two fields: no name leaves fichierChoisi 0 and etat 1, a missing or empty file 1
 * and 0, an opened file 1 and 1.
 */
#include "images/choix_fichier.h"

#include "keyboard/clavier.h"
#include "machine/basic_text.h"
#include "system/cp850.h"

void ChoixFichier(Programme& p)
{
    rt::Machine& m = p.machine;
    m.cls();
    p.fichierChoisi = 1;
    if (p.choix == 1) {
        m.print("...................... Afficher des SPRITES 16 couleurs .......................", false);
        p.touche = "dir " + p.chemin + "*.spt /w";
    } else {
        m.print("................ Afficher des BMP 16 couleurs pour screen 12 ..................", false);
        p.touche = "dir " + p.chemin + "*.bmp /w";
    }
    m.print("", true);
    m.shell(p.touche);
    m.print(std::string(80, '.'), true);
    m.print("", true);
    p.fichier = m.input("Nom du fichier (sans extension): ");
    if (p.fichier.empty()) {
        p.fichierChoisi = 0;
        p.etat = 1;
        return;
    }

    const std::string nom = rt::ltrim(p.fichier);
    if (p.choix == 1) {
        p.fichier = p.chemin + nom;
        // A typed name ending in ".msk" stays as it is, so masks can be viewed too; "a" becomes
        // "a.spt".
        if (rt::right(p.fichier, 4) != ".msk") p.fichier += ".spt";
    } else {
        // The export writes to these two names later; only the bitmap must exist now.
        p.fichierSpt = p.chemin + nom + ".spt";
        p.fichierMsk = p.chemin + nom + ".msk";
        p.fichier = p.chemin + nom + ".bmp";
    }

    // The file is looked up, not opened: nothing is created to learn that it is
    // missing, and an empty file is left where it is.
    const auto longueur = m.fileLength(p.fichier);
    if (!longueur || *longueur == 0) {
        m.cls();
        m.print(p.fichier + " n'existe pas !", true);
        p.etat = 0;
        AttendTouche(p);
        ViderClavier(p);
        return;
    }
    m.open(p.fichier);
    p.etat = 1;
}
