/*
 * Builds and recognises the BSAVE header with 16-bit words written and read low byte first; a
 * header made for n bytes passes for a file of n + 7, n being at most kBsaveLargest.
 */
#include "basic/bsave.h"

#include <cstdint>

namespace basic {
namespace {

constexpr unsigned char kSignature = 0xFD;

void appendWord(std::string& out, unsigned word)
{
    out += static_cast<char>(word & 0xFF);
    out += static_cast<char>((word >> 8) & 0xFF);
}

}  // namespace

unsigned wordAt(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::string bsaveHeader(long length)
{
    std::string header(1, static_cast<char>(kSignature));
    appendWord(header, 0);  // segment
    appendWord(header, 0);  // offset
    appendWord(header, static_cast<unsigned>(length));
    return header;
}

bool isBsaveHeader(std::string_view start, long fileLength)
{
    // The size test comes first because wordAt reads its two bytes unchecked.
    return start.size() >= kBsaveHeaderBytes && static_cast<unsigned char>(start[0]) == kSignature &&
           static_cast<long>(wordAt(start, 5)) == fileLength - kBsaveHeaderBytes;
}

}  // namespace basic
