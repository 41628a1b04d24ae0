/*
 * Closes file 1 before showing why a file was refused, then waits for a key; ESC at that wait ends
 * the program instead of returning.
 */
#include "images/refus.h"

#include "keyboard/clavier.h"
#include "system/cp850.h"

void RefuseFichier(Programme& p, const std::string& fichier, const std::string& raison)
{
    rt::Machine& m = p.machine;
    m.file1().close();
    m.cls();
    m.print(fichier + " :", true);
    m.print("  " + rt::utf8ToCp850(raison), true);
    m.print("", true);
    m.print("Appuyer sur une touche pour revenir à la liste."_dos, true);
    AttendTouche(p);
    ViderClavier(p);
}
