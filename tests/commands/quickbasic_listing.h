// A check of the QuickBASIC 4.5 lines that info writes, from the limits and
// rules of QuickBASIC's manual rather than from the code that writes them.
#pragma once

#include <string>
#include <vector>

namespace quickbasic {

// What QuickBASIC 4.5 would refuse in `listing` (lines ended by "\n"), one
// French line per fault; empty when none:
// - a line of more than 255 characters;
// - a name (of a variable, an array, a SUB, a label) of more than 40
//   characters, its type suffix aside;
// - two DIMs or two labels of one name, QuickBASIC taking names without
//   regard to case;
// - a SUB called without CALL before its DECLARE, called with a number of
//   arguments other than its parameters', or with an array where it wants a
//   value or the other way round; a SUB declared and not defined, or defined
//   with other parameters than declared; a SUB not ended, nested, or followed
//   by module-level code;
// - a RESTORE of a label that is not there;
// - an array passed as Name() that no DIM made before;
// - PALETTE, PUT, PSET or a call of AfficheSprite at module level before a
//   SCREEN statement, which stops a program still in SCREEN 0.
std::vector<std::string> listingFaults(const std::string& listing);

}  // namespace quickbasic
