/*
 * Checks every resize and indexed access, throwing a service failure on a bad bound, and turns the
 * words into bytes for storage.
 */
#include "machine/int_array.h"

#include <algorithm>

#include "system/failure.h"

namespace rt {

void IntArray::redim(int last)
{
    // Tested before anything changes, so a refused bound leaves the old contents in place.
    if (last < 0 || last >= kMostElements)
        throw ServiceFailure("Dimension de tableau incorrecte (" + std::to_string(last) + ")");
    words_.assign(static_cast<std::size_t>(last) + 1, 0);
}

std::int16_t& IntArray::operator[](int index)
{
    if (index < 0 || index > last())
        throw ServiceFailure("Indice en dehors des limites du tableau (" + std::to_string(index) + ")");
    return words_[static_cast<std::size_t>(index)];
}

std::int16_t IntArray::operator[](int index) const
{
    // The cast only borrows the bounds check of the other overload; the element is read, never
    // written.
    return const_cast<IntArray&>(*this)[index];
}

std::string wordBytes(const IntArray& array, long count)
{
    std::string bytes(static_cast<std::size_t>(count) * 2, '\0');
    const std::int16_t* words = array.words().data();
    const std::size_t present = std::min(array.size(), static_cast<std::size_t>(count));
    char* out = bytes.data();
    for (std::size_t i = 0; i < present; ++i) {
        // Unsigned, so the shift brings in no sign bits: -2 is stored as FE FF. Words past the end
        // keep the zeros `bytes` began with.
        const auto word = static_cast<std::uint16_t>(words[i]);
        out[2 * i] = static_cast<char>(word & 0xFF);
        out[2 * i + 1] = static_cast<char>(word >> 8);
    }
    return bytes;
}

}  // namespace rt
