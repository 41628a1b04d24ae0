#include "images/donnees.h"

#include <algorithm>

#include "runtime/basic_text.h"
#include "runtime/image_array.h"

int RangDonnees(int hauteur)
{
    return std::min(static_cast<int>(rt::basicInt(hauteur / 16.0)) + 2, 28);
}

std::string Decimal(long valeur) { return rt::ltrim(rt::rtrim(rt::basicStr(valeur))); }

void LignesDimensions(Programme& p)
{
    rt::Machine& m = p.machine;
    m.print(Decimal(p.largeur) + "x" + Decimal(p.hauteur), true);
    const long mots = rt::imageArrayWords(p.largeur, p.hauteur);
    m.print(Decimal(2 * mots) + " octets (soit tableau SPRITE minimum = " + Decimal(mots - 1) + ")", true);
}
