// What the viewers and the export print of a picture below it.
#pragma once

#include "state/programme.h"

// The text row just below the one that holds pixel row `hauteur`, so that the
// text stays clear of the picture; row 28 at the latest, so that it stays on the screen.
int RangDonnees(int hauteur);

// "WxH", then the bytes and the last index of the complete image array of the
// picture, each with a line end.
void LignesDimensions(Programme& p);

// A number as the program prints it in its data lines: digits, no blanks.
std::string Decimal(long valeur);
