/*
 * Turns a fault and two byte counts into the French refusal that inflateExactly returns, leaving
 * `bytes` empty so that no partial output reaches the caller.
 */
#include "formats/inflate.h"
#include "formats/picture.h"

namespace formats {

Inflated inflateRefused(InflateFault fault, std::size_t made, std::size_t size)
{
    Inflated refused;
    switch (fault) {
    case InflateFault::corrupt: refused.refusal = "données compressées corrompues (zlib)"; break;
    case InflateFault::cut: refused.refusal = "données compressées tronquées"; break;
    case InflateFault::shorter:
        // With made 1 and size 10 this ends in "1 octet sur 10 attendus": the plural of the unit
        // follows `made`, not `size`.
        refused.refusal = "données compressées trop courtes : " + counted(static_cast<long>(made), "octet") + " sur " +
                          std::to_string(size) + " attendus";
        break;
    case InflateFault::longer:
        refused.refusal = "données compressées plus longues que les " + counted(static_cast<long>(size), "octet") + " attendus";
        break;
    case InflateFault::memory: refused.refusal = "mémoire insuffisante pour décompresser"; break;
    }
    return refused;
}

}  // namespace formats
