// The bitmap viewer: the pixel bytes drawn from the bottom row up, and the row
// width and height the user adjusts with the arrows until the picture is straight.
#pragma once

#include "control/programme.h"

void AfficheBmp(Programme& p);
// Three lines of help on the adjustment.
void AideReglages(Programme& p);
