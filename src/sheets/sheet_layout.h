// A sprite or mask file as frames: complete image arrays of one size, one
// after another, as convert --grid writes them; a plain sprite is a sheet of one.
#pragma once

#include "machine/int_array.h"

namespace sheets {

struct SheetLayout {
    int width = 0, height = 0;  // words 0 and 1
    long frameWords = 0;        // 2 + 2*H*INT((W+7)/8)
    int frames = 1;             // the arrays in a row that begin with the same size
    long extraWords = 0;        // past the last frame; negative when the first is short
};

// The frames of the words of a file whose words 0 and 1 give a size of 1x1 or more.
SheetLayout sheetLayout(const rt::IntArray& words);

// Frame `k` (below `layout.frames`) as an array of its own; missing words are 0.
rt::IntArray frameOf(const rt::IntArray& words, const SheetLayout& layout, int k);

}  // namespace sheets
