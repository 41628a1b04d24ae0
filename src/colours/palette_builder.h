// One set of 16 registers for the pictures of a game: the colours their
// pixels have, weighted by how many pixels have them, gathered into the
// registers left free, the others kept as they are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace colours {

// The six-bit colours of the opaque pixels of any number of pictures, and how
// many pixels each has.
class Histogram {
public:
    void add(rt::Rgb6 colour, std::uint64_t pixels = 1);
    struct Entry {
        rt::Rgb6 colour;
        double pixels;
    };
    // The colours present, in the order they first came.
    std::vector<Entry> entries() const;

private:
    std::vector<std::uint64_t> counts_;  // by colour key, once anything is added
    std::vector<std::uint32_t> present_;  // the keys seen
};

// `start` with its `free` registers chosen for `histogram`. When the colours
// that no kept register holds fit in the free registers, they are the
// registers, exactly; otherwise the free registers are those, on the DAC's
// levels, that lower most the pixels' mean CIEDE2000 to their nearest
// register: the best of several seedings (k-means++ made deterministic,
// median cut), each settled by Lloyd's rounds, then moved a level at a time
// and swapped with the costliest colours while the cost falls. A rare far
// colour keeps a register only when merging it would cost the pictures more
// than what the register serves otherwise. The colours chosen go to the free
// registers darkest first; free registers left over keep their colour.
rt::Palette choosePalette(const Histogram& histogram, const rt::Palette& start, const std::array<bool, 16>& free);

}  // namespace colours
