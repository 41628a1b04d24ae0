/*
 * Loads a sprite or mask file into the shared word array, then draws it with its data lines and
 * waits for a key. The reader expects file 1 to be open already and closes it on every path, so
 * the viewer only draws once a reading has succeeded. A refusal goes to the user instead of the
 * picture.
 */
#include "images/affiche_spt.h"

#include "images/donnees.h"
#include "images/refus.h"
#include "keyboard/clavier.h"
#include "machine/screen.h"

std::optional<std::string> LitSprite(Programme& p)
{
    rt::File1& f = p.machine.file1();
    // Every whole word of the file; a last odd byte is no word.
    const long longueur = f.length() - f.position();
    // Four bytes make the two words read below as width and height.
    if (longueur < 4) {
        f.close();
        return std::to_string(longueur) + " octet(s) : trop court pour un sprite (4 au moins)";
    }
    if (longueur / 2 > rt::IntArray::kMostElements) {
        f.close();
        return std::to_string(longueur) + " octets : trop long pour un sprite";
    }
    // The last index, not the count: 11 bytes make 5 words, so 4, and the eleventh byte stays
    // unread.
    const long dernier = longueur / 2 - 1;
    p.sprite.redim(static_cast<int>(dernier));
    // GET # word by word, read in one go.
    const std::string octets = f.read(2 * (dernier + 1));
    // Low byte first: the bytes 34 and 12 (hexadecimal) give 1234. The casts to unsigned keep a
    // byte above 127 from spreading its sign over the word.
    for (int i = 0; i <= dernier; ++i)
        p.sprite[i] = static_cast<std::int16_t>(static_cast<unsigned char>(octets[2 * i]) |
                                                static_cast<unsigned char>(octets[2 * i + 1]) << 8);
    f.close();

    const int largeur = p.sprite[0], hauteur = p.sprite[1];
    if (largeur <= 0 || hauteur <= 0 || largeur > rt::kWidth || hauteur > rt::kHeight)
        return "sprite de " + Decimal(largeur) + "x" + Decimal(hauteur) + " : il faut de 1x1 à 640x480";
    return std::nullopt;
}

void AfficheSpt(Programme& p)
{
    rt::Machine& m = p.machine;
    // Taken before the reading, which closes file 1.
    const long longueur = m.file1().length();
    if (const auto raison = LitSprite(p)) {
        RefuseFichier(p, p.fichier, *raison);
        return;
    }
    const long dernier = p.sprite.last();
    const int largeur = p.sprite[0], hauteur = p.sprite[1];
    p.taille = static_cast<std::int16_t>(dernier);

    m.cls();
    m.put(0, 0, p.sprite, rt::PutMode::Pset);
    const int rang = RangDonnees(hauteur);
    LigneDonnees(m, rang, "Sprite : " + p.fichier);
    LigneDonnees(m, rang + 1, Decimal(largeur) + "x" + Decimal(hauteur));
    LigneDonnees(m, rang + 2, Decimal(longueur) + " octets (soit tableau SPRITE mini = " + Decimal(dernier) + ")");
    AttendTouche(p);
    ViderClavier(p);
}
