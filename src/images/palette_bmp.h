// The start of a 16-colour bitmap: its width, height and bit count, and its
// colour table loaded into the display's registers.
#pragma once

#include "formats/bmp/reader.h"
#include "state/programme.h"

// What the viewer and the export can take: 4 bits a pixel, the screen, the
// pixel bytes that the 16-bit count `taille` holds (255x255 takes 32,640).
extern const formats::BmpLimits kLimitesAfficheur;

// Loads the palette of the reference bitmap PAL.BMP of the working directory.
void ChargePalette(Programme& p);
// Reads the bitmap open as file 1 into `bmp`, leaving file 1 open; a bitmap
// of another depth than 4 bits ends the program.
void LitEnteteBmp(Programme& p);

// LitEnteteBmp without the stop, for the command line, which refuses another
// depth instead: `bmp` read through the bitmap reader, then `largeur` and
// `hauteur` from its header and the registers from its colour table, as far
// as they could be read.
void LitBmp(Programme& p);
