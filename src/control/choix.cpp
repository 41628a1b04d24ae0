/*
 * Turns one key into a choice from 1 to 4, or 0, passing by the help on F1 and the path entry on
 * 5.
 */
#include "control/choix.h"

#include "keyboard/clavier.h"
#include "machine/basic_text.h"
#include "machine/keyboard.h"
#include "screens/aide.h"
#include "screens/chemin.h"

void LitChoix(Programme& p)
{
    AttendTouche(p);
    if (codeTouche(p.touche) == rt::scan::F1) MenuAide(p);  // the key that leaves the help counts below
    p.choix = rt::cint(rt::basicVal(p.touche));
    if (p.choix == 5) ChangeChemin(p);
    if (p.choix < 1 || p.choix > 4) p.choix = 0;
}
