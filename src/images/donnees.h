// What the viewers and the export print of a picture below it: three lines of
// data that never scroll the screen and never cover the viewer's fields.
#pragma once

#include <string>

#include "state/programme.h"

// The first of the three rows of data: the text row just below the one that
// holds pixel row `hauteur`, so that the text stays clear of the picture; for
// a picture too tall to leave three rows below it, row 28, the last three.
int RangDonnees(int hauteur);

// `texte` at column 1 of row `rang`. From row 27 on, where the viewer's width
// and height fields stand at column 64, it fills columns 1 to 63 exactly; on
// row 30 no line end follows, which would scroll the screen.
void LigneDonnees(rt::Machine& m, int rang, const std::string& texte);

// On rows `rang` and `rang`+1: "WxH", then the bytes and the last index of the
// complete image array of the picture.
void LignesDimensions(Programme& p, int rang);

// A number as the program prints it in its data lines: digits, no blanks.
std::string Decimal(long valeur);
