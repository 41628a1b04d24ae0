// A sheet too large for one QuickBASIC array, cut into parts of whole frames:
// each part a sheet of its own that one array DIMmed from 0 holds and one
// BSAVE header counts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sheets {

// The most words of a part: 32,767 words are 65,534 bytes, under the 65,535
// that BSAVE's 16-bit length counts, and within an array DIMmed (0 TO 32766).
inline constexpr long kLargestPartWords = 32767;

// How many frames of `frameWords` words a part holds (at least one).
long framesPerPart(long frameWords);

// `arrays`, image arrays of `frameBytes` bytes each back to back, in parts of
// framesPerPart frames (the last one may hold fewer); one part when they fit.
std::vector<std::string> sheetParts(const std::string& arrays, long frameBytes);

// The stem of part `part` (0 the first) of a sheet whose first part is
// `stem`: the first keeps it, the next ones add their number; `cut` cuts the
// stem so that it and the number make a DOS name's 8 characters at most.
std::string partStem(std::string stem, std::size_t part, bool cut);

}  // namespace sheets
