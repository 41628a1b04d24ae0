// The sprite file and the mask file of the picture the viewer shows: the image
// arrays of QuickBASIC's GET, for PUT with AND (the mask) then OR (the sprite).
#pragma once

#include <functional>

#include "state/programme.h"

// A file that cannot be written is reported, and the file list comes back.
void SauveSprite(Programme& p);
// Called by SauveSprite for choice 4; false when the mask could not be written
// (the user has been told).
bool SauveMasque(Programme& p);

// Keeps the picture's rectangle, (0,0) to (largeur-1, hauteur-1), as the
// screen shows it now: the confirmed picture the captures take.
void ValideImage(Programme& p);
// The complete image array of the confirmed picture's rectangle into `sprite`.
void CaptureSprite(Programme& p);
// Draws the mask of the confirmed picture over its rectangle on the screen
// (colour 0 becomes 15, every other colour 0) and captures it into `sprite`.
void CaptureMasque(Programme& p);
// The same with the picture's own transparency, row by row: 15 where the row
// of flags `transparentRow(y)` holds a non-zero flag, 0 elsewhere, so that an
// opaque pixel of colour 0 stays black.
void CaptureMasque(Programme& p, const std::function<const std::uint8_t*(int y)>& transparentRow);

// Where the copy of the sprite goes beside a picture of `largeur` x `hauteur`.
struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};
Position PositionCopie(int largeur, int hauteur);
