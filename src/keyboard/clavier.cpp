/*
 * Passes keys from the machine through `touche`, which each wait or drain overwrites.
 */
#include "keyboard/clavier.h"

#include "machine/keyboard.h"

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

int codeTouche(const std::string& touche)
{
    // Up, a zero character then 72, gives 72 like "H"; the cast keeps bytes above 127 positive.
    return touche.empty() ? 0 : static_cast<unsigned char>(touche.back());
}
