/*
 * Recognises a PNG's signature, reads its big-endian numbers and builds the French description of
 * its type from plain header values.
 */
#include "formats/png/header.h"

#include "formats/picture.h"

namespace formats {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

std::string bitsText(int depth) { return counted(depth, "bit"); }

}  // namespace

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // The cast keeps bytes of 0x80 and above from being sign-extended over the others; 00 00 01 02
    // gives 258.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// substr stops at the end of a shorter start, which then compares unequal.
bool isPngSignature(std::string_view start) { return start.substr(0, kSignature.size()) == kSignature; }

std::string pngKind(const PngType& type)
{
    std::string kind = "PNG, ";
    switch (type.colourType) {
    case 3: kind += "palette de " + bitsText(type.depth); break;
    case 0: kind += "gris de " + bitsText(type.depth); break;
    case 4: kind += "gris de " + bitsText(type.depth) + " avec alpha"; break;
    case 2: kind += "couleurs RVB de " + bitsText(type.depth); break;
    default: kind += "couleurs RVB de " + bitsText(type.depth) + " avec alpha"; break;
    }
    if (type.trns) kind += " et transparence (tRNS)";
    if (type.interlaced) kind += ", entrelacé";
    return kind;
}

}  // namespace formats
