// What the arrays of a game's sprite and mask files take of a QuickBASIC 4.5
// program's memory under DOS, each DIMmed from 0 to hold its file's frames.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace reports {

// The far heap a compiled QuickBASIC 4.5 program has for its dynamic arrays
// on a plain DOS boot, FRE(-1) at its start: 640 KB less DOS, its drivers and
// the program's code and runtime. An estimate: DOS loaded high or low, the
// drivers and resident programs, BRUN45 or a stand-alone build and the size
// of the game's own code move it by tens of kilobytes either way, and the
// QuickBASIC editor leaves far less.
inline constexpr long kDynamicArrayBytes = 500L * 1024;

// The array one sprite or mask file fills.
struct ArrayUse {
    std::string file, array;
    long words = 0;
};

// The bytes of each array and their total; a line for each array no one
// segment holds and for a total past kDynamicArrayBytes. Nothing without arrays.
void describeMemory(const std::vector<ArrayUse>& arrays, std::ostream& out);

}  // namespace reports
