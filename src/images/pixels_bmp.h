// The pixel bytes of a bitmap whose header has been read.
#pragma once

#include "control/programme.h"

// Whether the bitmap open as file 1 can be shown and turned into a sprite:
// otherwise the user is told why, file 1 is closed, and the list comes back.
bool BmpAffichable(Programme& p);
// Copies every byte after the colour table into `image` from index 1; closes file 1.
void LitPixels(Programme& p);
