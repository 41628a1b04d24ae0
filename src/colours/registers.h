// The 16 registers a picture's colours go to: each six-bit colour's register,
// exactly when one holds it, else the nearest by ΔE; found once per colour,
// since a picture has few colours and many pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colours/lab.h"
#include "runtime/screen.h"

namespace colours {

class Registers {
public:
    explicit Registers(const rt::Palette& palette);

    const rt::Palette& palette() const { return palette_; }
    const Lab& lab(int index) const { return labs_[static_cast<std::size_t>(index)]; }

    // The lowest register of exactly `colour`, or -1.
    int exact(rt::Rgb6 colour);
    // The register of exactly `colour`, else the nearest (the lowest of equals).
    int nearest(rt::Rgb6 colour);
    // The nearest register to a colour of L*a*b*, without the cache.
    int nearest(const Lab& colour) const;

private:
    rt::Palette palette_;
    std::array<Lab, 16> labs_;
    // Per six-bit colour: its exact register, or -1; kUnknown until asked.
    std::vector<std::int8_t> exact_, nearest_;
};

}  // namespace colours
