// A small interpreter of QuickBASIC 4.5 for the SUBs the loader writes, written
// from QuickBASIC's manual: DIM of scalars, assignments, IF (on one line or as
// a block), FOR...NEXT, EXIT SUB, and SCREEN 12's PUT, PSET and POINT on a
// 640x480 screen of colour numbers. PUT keeps QuickBASIC's rule: an image that
// does not fit on the screen stops the program ("Illegal function call"); a
// value past an INTEGER variable's range is an "Overflow", an element past an
// array's end "Subscript out of range". A PSET or POINT off the screen, which
// QuickBASIC would pass over, counts as a fault here: a SUB that clips puts
// none. Every fault throws std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qb {

struct Screen {
    static constexpr int kWidth = 640, kHeight = 480;
    std::vector<int> pixels = std::vector<int>(kWidth * kHeight, 0);
    long psets = 0;  // the PSETs run
    int& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
};

using Array = std::vector<std::int16_t>;

// An argument of the SUB: a number, or an array (by reference; two arguments
// may be one array).
struct Argument {
    long long value = 0;
    Array* array = nullptr;
};

// Runs the SUB named `name` of `listing` with `arguments` on `screen`.
void runSub(const std::string& listing, const std::string& name, const std::vector<Argument>& arguments, Screen& screen);

}  // namespace qb
