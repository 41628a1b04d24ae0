/*
 * Reads keys from the machine into `touche` and turns one of them into a menu choice.
 */
#include "control/clavier.h"

#include "runtime/basic_text.h"
#include "runtime/keyboard.h"
#include "screens/aide.h"
#include "screens/chemin.h"

void ViderClavier(Programme& p)
{
    do {
        p.touche = p.machine.inkey();
    } while (!p.touche.empty());
}

void AttendTouche(Programme& p)
{
    p.touche.clear();
    while (p.touche.empty()) p.touche = p.machine.inkeyWaiting();
    if (p.touche == std::string(1, rt::code::Esc)) p.machine.end();
}

void LitChoix(Programme& p)
{
    AttendTouche(p);
    if (codeTouche(p.touche) == rt::scan::F1) MenuAide(p);  // the key that leaves the help counts below
    p.choix = rt::cint(rt::basicVal(p.touche));
    if (p.choix == 5) ChangeChemin(p);
    if (p.choix < 1 || p.choix > 4) p.choix = 0;
}

int codeTouche(const std::string& touche)
{
    // An extended key is a zero byte followed by its scan code, so the last byte is the code; the
    // cast keeps codes above 127 positive.
    return touche.empty() ? 0 : static_cast<unsigned char>(touche.back());
}
