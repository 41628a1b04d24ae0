// The sprite file and the mask file of the picture the viewer shows: the image
// arrays of QuickBASIC's GET, for PUT with AND (the mask) then OR (the sprite).
#pragma once

#include "control/programme.h"

// A file that cannot be written is reported, and the file list comes back.
void SauveSprite(Programme& p);
// Called by SauveSprite for choice 4; false when the mask could not be written
// (the user has been told).
bool SauveMasque(Programme& p);

// Where the copy of the sprite goes beside a picture of `largeur` x `hauteur`.
struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};
Position PositionCopie(int largeur, int hauteur);
