/*
 * Reads a directory from the keyboard into a local string and stores it in `p.chemin` only once
 * the entry ends. Each turn of the loop counts the column the coming character would take, waits
 * for a key, then adds it, takes one back or drops it, and prints the text again.
 */
#include "screens/chemin.h"

#include <string>

#include "keyboard/clavier.h"
#include "machine/basic_text.h"
#include "machine/keyboard.h"

namespace {

constexpr int kLigne = 29;
constexpr int kDebut = 20;     // the column of the first character typed
constexpr int kDernier = 69;   // the last: 50 keys at most

bool estAccepte(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || code == '-' || code == '.' ||
           code == ':' || code == '\\' || code == '_';
}

}  // namespace

void ChangeChemin(Programme& p)
{
    rt::Machine& m = p.machine;
    m.locate(kLigne, 10);
    m.print(std::string(60, ' '), false);
    m.locate(kLigne, 11);
    m.color(14);
    m.print("Chemin = ", false);
    m.print(p.chemin, false);
    // The mark: the last pixel column of the label's blank and the first
    // character of the directory, inverted.
    p.sprite.redim(100);
    m.get(151, 448, 159, 463, p.sprite);
    m.put(151, 448, p.sprite, rt::PutMode::Preset);
    m.color(15);

    std::string texte;
    std::int16_t compteur = kDebut - 1;
    for (;;) {
        ++compteur;
        m.locate(kLigne, kDebut);
        AttendTouche(p);
        // With 50 characters typed the column is 70, and the next key ends the entry whatever it
        // is.
        if (compteur > kDernier) break;
        const int code = codeTouche(p.touche);
        if (code == rt::code::Enter) break;
        if (code != rt::code::Backspace && !estAccepte(code)) {
            p.touche.clear();
            --compteur;
        }
        // The old directory stays in view until the first accepted key or a Backspace wipes it.
        if (compteur == kDebut) {
            m.locate(kLigne, kDebut - 1);
            m.print(std::string(51, ' '), false);
        }
        if (p.touche == std::string(1, rt::code::Backspace)) {
            p.touche.clear();
            if (compteur > kDebut) {
                --compteur;
                texte = rt::left(texte, static_cast<long>(texte.size()) - 1);
                m.locate(kLigne, compteur);
                m.print(" ", false);
            }
            // The next turn adds 1 again: after "ab", a Backspace takes the column from 22 to 21,
            // then 20, and the next character goes to 21.
            --compteur;
        }
        texte += p.touche;
        m.locate(kLigne, kDebut);
        m.print(texte, false);
    }

    // An empty entry keeps the directory there was, even when Backspace has wiped it from view.
    if (!texte.empty()) p.chemin = rt::ltrim(rt::rtrim(texte));
    if (rt::right(p.chemin, 1) != "\\") p.chemin += "\\";
    m.setTitle(p.chemin);
    m.locate(kLigne, 11, 1);
    m.color(15);
    m.print("Chemin = ", false);
    m.print(p.chemin, false);
}
