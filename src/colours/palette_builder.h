// One set of 16 registers for the pictures of a game: the colours their
// pixels have, weighted by how many pixels have them, gathered into the
// registers left free, the others kept as they are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colours/lab.h"
#include "formats/picture.h"
#include "machine/screen.h"

namespace colours {

// The six-bit colours of the opaque pixels of any number of pictures, how
// many pixels each has, and the L*a*b* of the colours they stand for.
class Histogram {
public:
    // A six-bit colour as it is.
    void add(rt::Rgb6 colour, std::uint64_t pixels = 1);
    // An 8-bit colour on its nearest levels (sixBits), its own L*a*b* kept,
    // and which levels besides hold it exactly (onLevel).
    void add(const formats::Rgba& colour, std::uint64_t pixels = 1);
    struct Entry {
        rt::Rgb6 colour;
        double pixels;
        Lab lab;  // the mean of the colours it stands for
        // Per component, whether the level below (bit 0) and the level above
        // (bit 1) hold every one of those colours exactly too.
        std::array<std::uint8_t, 3> either{};
    };
    // The colours present, in the order they first came.
    std::vector<Entry> entries() const;

private:
    struct Bin {
        std::uint32_t key;
        double pixels, l, a, b;
        std::array<std::uint8_t, 3> either;
    };
    void add(std::uint32_t key, double pixels, const Lab& lab, std::array<std::uint8_t, 3> either);
    std::vector<std::uint32_t> index_;  // by colour key, once anything is added: its bin + 1, or 0
    std::vector<Bin> bins_;
};

// `start` with its `free` registers chosen for `histogram`. When the colours
// that no kept register holds fit in the free registers, they are the
// registers, exactly: each on the levels that hold it exactly and show it
// nearest; otherwise the free registers are those, on the DAC's
// levels, that lower most the pixels' mean CIEDE2000 to their nearest
// register: the best of several seedings (k-means++ made deterministic,
// median cut), each settled by Lloyd's rounds, then moved a level at a time
// and swapped with the costliest colours while the cost falls. A rare far
// colour keeps a register only when merging it would cost the pictures more
// than what the register serves otherwise. The colours chosen go to the free
// registers darkest first; free registers left over keep their colour.
rt::Palette choosePalette(const Histogram& histogram, const rt::Palette& start, const std::array<bool, 16>& free);

}  // namespace colours
