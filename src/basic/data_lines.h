// A sprite or mask file as QuickBASIC DATA lines, for a game that keeps its
// sprites in its own source: the DIM of the array, the READ loop that fills
// it, and the words in hexadecimal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace basic {

// `words` under the label `array` + "Donnees", both of BasicNames::pairStem
// (basic/identifiers.h): the DIM of `array`, a RESTORE
// of the label and the READ loop, then the label and the DATA lines of at most
// 80 characters, each word as &H and its 16 bits (&HFFFF reads as -1). Plain
// ASCII, for a DOS editor; `title` is its first comment (a name in it must
// pass basicNameFault, basic/literals.h).
std::string dataLines(const std::string& title, const std::string& array, const std::vector<std::int16_t>& words);

// `values` as DATA lines of at most 80 characters.
std::string dataRows(const std::vector<std::string>& values);

}  // namespace basic
