/*
 * Draws the menu's boxes as a filled rectangle with one-pixel lines over its edges, so whatever
 * stood inside is erased and texts must be printed afterwards.
 */
#include "screens/panneaux.h"

void Panneau(rt::Machine& m, int x1, int y1, int x2, int y2, int fond, int ombre, int lumiere)
{
    m.fillBox(x1, y1, x2, y2, fond);

    m.line(x1, y2, x2, y2, ombre);
    m.line(x1 + 1, y2 - 1, x2 - 1, y2 - 1, ombre);
    m.line(x2, y1, x2, y2, ombre);
    m.line(x2 - 1, y1 + 1, x2 - 1, y2 - 1, ombre);

    // Drawn last, the light bevel owns the corners both bevels touch.
    m.line(x1, y1, x2, y1, lumiere);
    m.line(x1, y1, x1, y2, lumiere);
    m.line(x1 + 1, y1 + 1, x2 - 1, y1 + 1, lumiere);
    m.line(x1 + 1, y1 + 1, x1 + 1, y2 - 1, lumiere);
}

void CadreGrave(rt::Machine& m, int x1, int y1, int x2, int y2, int fond, int sombre, int clair, int marge)
{
    // With a margin of 5, a rectangle from 10 to 629 gives a frame from 5 to 634.
    const int xa = x1 - marge, ya = y1 - marge, xb = x2 + marge, yb = y2 + marge;
    m.fillBox(xa, ya, xb, yb, fond);

    m.line(xb, ya, xb, yb, clair);
    m.line(xa + 1, yb, xb, yb, clair);
    m.line(xa + 1, ya + 1, xb - 2, ya + 1, clair);
    m.line(xa + 1, ya + 1, xa + 1, yb - 1, clair);

    // The light and dark lines stop short of each other at the corners, so here, unlike in
    // Panneau, neither colour covers the other.
    m.line(xb - 1, ya, xb - 1, yb - 1, sombre);
    m.line(xa + 2, yb - 1, xb - 1, yb - 1, sombre);
    m.line(xa, ya, xa, yb, sombre);
    m.line(xa, ya, xb - 1, ya, sombre);
}
