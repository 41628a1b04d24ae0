/*
 * Shows a two-page help panel until a key other than the Up and Down arrows is pressed, then calls
 * AfficheMenu. The text lies in two tables of rows, each row cut into coloured pieces, and
 * EcritPage prints one table over the other. Nothing is erased between pages: that works because
 * both tables cover rows 7 to 26 at the same width. MenuAide draws the panel, title and prompt
 * once, then loops on the pages.
 */
#include "screens/aide.h"

#include <string>
#include <vector>

#include "keyboard/clavier.h"
#include "machine/keyboard.h"
#include "screens/menu.h"
#include "screens/panneaux.h"
#include "system/cp850.h"

namespace {

struct Morceau {
    int couleur;
    const char* texte;  // UTF-8 in the source, printed in CP850
};

// The pieces of a row are printed with no gap, so the spaces between them belong to the texts. Row
// 9 of the first page adds up as 3 + 13 + 3 + 30 + 20 + 1 = 70.
struct Ligne {
    int rang;
    std::vector<Morceau> morceaux;  // 70 characters in all, from column 6
};

// A blank row still has to be printed in full, to cover what the other page left there.
const char* const kVide = "                                                                      ";

// When changing a row, count characters and not bytes: é takes two bytes in UTF-8 but one in
// CP850. A row too short would leave the end of the other page's row showing.
const std::vector<Ligne> kPage1 = {
    {7, {{15, "   Cet utilitaire permet d'afficher et de transformer en  SPRITES  des"}}},
    {8, {{15, "fichiers BMP 16 couleurs (uniquement). Ces SPRITES sont de deux sortes"}}},
    {9, {{13, "SPT"}, {15, "(16 coul) et "}, {13, "MSK"}, {15, " (pour affichage transparent)."},
         {13, " Format maxi 255x255"}, {15, "."}}},
    {10, {{15, "   Ces  SPRITES sont ensuite réutilisables dans des programmes puisque"}}},
    {11, {{15, "ils sont sauvegardés sur disque dur.                                  "}}},
    {12, {{15, kVide}}},
    {13, {{14, "   Méthode pour créer des fichiers BMP 16 couleurs :                  "}}},
    {14, {{15, "1. Récupérer un fichier BMP sur un logiciel de dessin (PSP par ex.)   "}}},
    {15, {{15, "2. Réduire son nombre de couleurs à 16.                               "}}},
    {16, {{15, "3. Charger la palette du fichier  PAL.BMP ou conserver la palette de  "}}},
    {17, {{15, "votre fichier. IMPORTANT : tous les dessins que vous utiliserez dans  "}}},
    {18, {{15, "un même programme doivent impérativement avoir la même palette !      "}}},
    {19, {{15, "4. Sauvegarder vos fichiers BMP dans un même répertoire.              "}}},
    {20, {{15, kVide}}},
    {21, {{14, "   Transformation des fichiers BMP en SPRITES :                       "}}},
    {22, {{15, "1. Vérifier le chemin d'accès à vos fichiers (5)                      "}}},
    {23, {{15, "2. Taper (3) ou (4) suivant le besoin de  SPRITE  transparent ou non. "}}},
    {24, {{15, "3. Dans la liste, taper le nom sans extension du BMP à transformer.   "}}},
    {25, {{15, "4. Si nécessaire, procéder à quelques réglages (<F1> pour l'aide), et "}}},
    {26, {{15, "appuyer sur <ENTRER> pour confirmation ou <ESC> pour abandonner.      "}}},
};

// Rows 9 and 10 say where the mask-and-sprite technique comes from: it is the
// common practice of QuickBASIC games, no one's own, with no address to give.
const std::vector<Ligne> kPage2 = {
    {7, {{14, "   Méthode pour afficher des SPRITES transparents                     "}}},
    {8, {{15, kVide}}},
    {9, {{13, "   Elle reprend la "}, {15, "méthode classique"}, {13, " des jeux en QuickBASIC :         "}}},
    {10, {{13, "le masque posé avec AND, puis le sprite posé avec OR par-dessus.      "}}},
    {11, {{15, kVide}}},
    {12, {{15, "1. Créer un fichier BMP avec Paint Shop Pro (max 255x255, 16 couleurs)"}}},
    {13, {{15, "2. Transformer ce BMP en SPRITES  avec le  choix (4)  de  l'utilitaire"}}},
    {14, {{15, "(c'est la couleur 0 qui sera 'transparente').                         "}}},
    {15, {{15, "3. Récupérer les deux SPRITES dans vos programmes en les stockant dans"}}},
    {16, {{15, "deux tableaux - Sprite() et Masque() par exemple. (voir dans  le  code"}}},
    {17, {{15, "la SUB AfficheSprite).                                                "}}},
    {18, {{15, "4. Afficher un décors sur l'écran (en SCREEN 12 par exemple)          "}}},
    {19, {{15, "5. Afficher les SPRITES :"}, {14, "    PUT (x, y), Masque, AND                  "}}},
    {20, {{14, "                             PUT (x, y), sprite, OR                   "}}},
    {21, {{15, kVide}}},
    {22, {{15, kVide}}},
    {23, {{15, kVide}}},
    {24, {{15, kVide}}},
    {25, {{15, kVide}}},
    {26, {{15, kVide}}},
};

// In CP850 these codes show as arrows pointing up and down.
constexpr char kFlecheHaut = 24, kFlecheBas = 25;

// The page must stay a reference: the test for the first page compares addresses, which a copy
// would fail. Each piece is printed without ending the line, so that the next one follows on.
void EcritPage(rt::Machine& m, const std::vector<Ligne>& page, char fleche)
{
    m.color(15);
    for (const auto& ligne : page) {
        m.locate(ligne.rang, 6);
        for (const auto& morceau : ligne.morceaux) {
            m.color(morceau.couleur);
            m.print(rt::utf8ToCp850(morceau.texte), false);
        }
        // Only row 9 of the first page ends its line; nothing shows it.
        if (&page == &kPage1 && ligne.rang == 9) m.print("", true);
    }
    // Column 77 lies past the text, which ends at 6 + 70 - 1 = 75, so the arrow and the rows never
    // overlap.
    m.locate(26, 77);
    m.color(14);
    m.print(std::string(1, fleche), false);
}

}  // namespace

void MenuAide(Programme& p)
{
    rt::Machine& m = p.machine;
    Panneau(m, 15, 15, 624, 424, 0, 9, 8);
    m.locate(4, 28, 0);
    m.color(10);
    m.print("  M E N U   D ' A I D E  ", true);
    m.locate(5, 28, 0);
    // Already a CP850 code, the horizontal line, so it needs no conversion; 25 of them match the
    // title's width.
    m.print(std::string(25, '\xC4'), true);
    m.locate(29, 10);
    m.print(std::string(61, ' '), false);
    m.locate(29, 27, 0);
    m.color(15);
    m.print("< Appuyer sur une touche >", false);

    bool page2 = false;
    for (;;) {
        // The page is printed again after each arrow key, even when it is already the one shown.
        if (page2) EcritPage(m, kPage2, kFlecheHaut);
        else EcritPage(m, kPage1, kFlecheBas);
        AttendTouche(p);
        const int code = codeTouche(p.touche);
        if (code == rt::scan::Up) page2 = false;
        else if (code == rt::scan::Down) page2 = true;
        else break;
    }
    AfficheMenu(p);
}
