// The bevelled panel and the engraved frame of the menu and the help pages.
#pragma once

#include "machine/machine.h"

// A filled box with a two-pixel bevel: `ombre` at the bottom and right,
// `lumiere` at the top and left (raised when lumiere is the light one).
void Panneau(rt::Machine& m, int x1, int y1, int x2, int y2, int fond, int ombre, int lumiere);
// A two-pixel groove `marge` pixels outside the rectangle, on a filled background.
void CadreGrave(rt::Machine& m, int x1, int y1, int x2, int y2, int fond, int sombre, int clair, int marge);
