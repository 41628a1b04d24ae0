// The start of a 16-colour bitmap: its width, height and bit count, and its
// colour table loaded into the display's registers.
#pragma once

#include "control/programme.h"

// Loads the palette of the reference bitmap PAL.BMP of the working directory.
void ChargePalette(Programme& p);
// Reads the header of the bitmap open as file 1, up to its first pixel byte
// (offset 118); a bitmap of another depth than 4 bits ends the program.
void LitEnteteBmp(Programme& p);

// The two halves of LitEnteteBmp, for the command line, which refuses another
// depth instead of stopping. The first reads `largeur` and `hauteur` and
// returns the bit count (up to offset 30); the second reads the colour table of
// a 4-bit header into the registers (up to offset 118).
std::int16_t LitDimensionsBmp(Programme& p);
void LitCouleursBmp(Programme& p);
