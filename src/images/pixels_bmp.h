// The pixel bytes of a bitmap whose header has been read.
#pragma once

#include "state/programme.h"

// Whether the bitmap read into `bmp` can be shown and turned into a sprite:
// otherwise the user is told why, file 1 is closed, and the list comes back.
bool BmpAffichable(Programme& p);
// Copies the pixel rows of `bmp`, bottom row first, into `image` from index 1
// (`taille` bytes: the rows alone, whatever the file holds after them); closes file 1.
void LitPixels(Programme& p);
