/*
 * Places and prints the data lines that the viewers and the export share, each line at its own row
 * so that callers can rewrite one alone.
 */
#include "images/donnees.h"

#include "machine/basic_text.h"
#include "machine/image_array.h"
#include "machine/text_layer.h"

namespace {
constexpr int kPremierRangDesChamps = 27, kColonneDesChamps = 64;
}

int RangDonnees(int hauteur)
{
    // Text rows are 16 pixels high and count from 1: height 100 gives 6 + 2, row 8. Height 440
    // gives 29, whose third line would need row 31, so 28 is returned.
    const int juste = static_cast<int>(rt::basicInt(hauteur / 16.0)) + 2;
    return juste + 2 <= rt::kRows ? juste : rt::kRows - 2;
}

void LigneDonnees(rt::Machine& m, int rang, const std::string& texte)
{
    m.locate(rang, 1);
    std::string ligne = texte;
    // Up to the fields, blanks erase what the viewer printed there ("<F1> Aide", its help lines).
    if (rang >= kPremierRangDesChamps) ligne.resize(kColonneDesChamps - 1, ' ');
    m.print(ligne, rang < rt::kRows);
}

std::string Decimal(long valeur) { return rt::ltrim(rt::rtrim(rt::basicStr(valeur))); }

void LignesDimensions(Programme& p, int rang)
{
    LigneDonnees(p.machine, rang, Decimal(p.largeur) + "x" + Decimal(p.hauteur));
    const long mots = rt::imageArrayWords(p.largeur, p.hauteur);
    LigneDonnees(p.machine, rang + 1,
                 Decimal(2 * mots) + " octets (soit tableau SPRITE minimum = " + Decimal(mots - 1) + ")");
}
