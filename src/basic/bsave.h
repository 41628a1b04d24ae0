// The 7-byte header that QuickBASIC's BSAVE puts before the bytes it saves:
// FDh, then the segment, the offset and the length of the bytes (16-bit words,
// low byte first), so that BLOAD can put them back at an address.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace basic {

constexpr long kBsaveHeaderBytes = 7;
// The most bytes one header counts: one segment.
constexpr std::size_t kBsaveLargest = 65535;

// The header for `length` bytes. Segment and offset are 0: a program gives
// BLOAD the address of its own array (DEF SEG = VARSEG(t(0)): BLOAD f$, VARPTR(t(0))),
// which takes the place of the saved one.
std::string bsaveHeader(long length);

// Whether the first 7 bytes of a file of `fileLength` bytes are such a header
// for all the bytes that follow them.
bool isBsaveHeader(std::string_view start, long fileLength);

// The 16-bit word, low byte first, at byte `at` of `bytes`.
unsigned wordAt(std::string_view bytes, std::size_t at);

}  // namespace basic
