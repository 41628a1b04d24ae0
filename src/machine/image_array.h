// The image arrays of QuickBASIC's GET and PUT in SCREEN 12. Word 0 is the width
// and word 1 the height in pixels; then, for each pixel row from the top, four
// plane rows (planes 0 to 3, plane p holding bit p of each colour), each
// INT((W+7)/8) bytes, leftmost pixel in the most significant bit. Bytes follow
// one another in the words low byte first, as they lie in memory.
#pragma once

#include <cstdint>

#include "machine/int_array.h"
#include "machine/screen.h"

namespace rt {

enum class PutMode { Pset, Preset, And, Or, Xor };

int planeRowBytes(int width);
// 4 + 4*H*INT((W+7)/8).
long imageArrayBytes(int width, int height);
// 2 + 2*H*INT((W+7)/8).
long imageArrayWords(int width, int height);

// GET (x1,y1)-(x2,y2), array: the rectangle must lie on the screen and the array
// must hold its image array; otherwise the service fails.
void getImage(const Screen& screen, int x1, int y1, int x2, int y2, IntArray& array);

// PUT (x,y), array, mode: a missing word past the end of the array counts as 0,
// and what falls off the screen is not drawn. PRESET draws 15 - c.
void putImage(Screen& screen, int x, int y, const IntArray& array, PutMode mode);

// The colour of pixel (x,y) of the picture an image array holds, read straight
// from the layout (missing words as 0).
int imagePixel(const IntArray& array, int x, int y);

}  // namespace rt
