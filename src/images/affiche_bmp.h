// The bitmap viewer: the pixel bytes drawn from the bottom row up, and the row
// width and height the user adjusts with the arrows until the picture is straight.
#pragma once

#include "state/programme.h"

void AfficheBmp(Programme& p);
// Three lines of help on the adjustment.
void AideReglages(Programme& p);

// The drawn row width nearest to `largeur` at which a screen row takes the
// 4*INT((largeur+7)/8) bytes of a bitmap row, so that the picture is straight:
// 8k-2 or 8k-1 for k = INT((largeur+7)/8), reached from `largeur` with Right
// or Left.
int LargeurDroite(int largeur);
