// The 16 registers a picture's colours go to: each six-bit colour's register,
// exactly when one holds it, else the nearest by ΔE, or the two registers
// of the ordered dither; found once per colour, since pictures have few
// colours and many pixels, and one palette serves many pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "colours/lab.h"
#include "machine/screen.h"

namespace colours {

class Registers {
public:
    explicit Registers(const rt::Palette& palette);

    const rt::Palette& palette() const { return palette_; }
    const Lab& lab(int index) const { return labs_[static_cast<std::size_t>(index)]; }
    const Linear& light(int index) const { return light_[static_cast<std::size_t>(index)]; }

    // The six-bit colour that stands for an 8-bit one: a register's own when
    // the colour is exactly on it (onLevel), preferring the interactive
    // program's v ÷ 4, then the nearest levels; else the nearest levels.
    rt::Rgb6 levelOf(const formats::Rgba& colour);
    // The lowest register of exactly `colour`, or -1.
    int exact(rt::Rgb6 colour);
    // The register of exactly `colour`, else the nearest (the lowest of equals).
    int nearest(rt::Rgb6 colour);
    // The nearest register to a colour of L*a*b*, without the cache.
    int nearest(const Lab& colour) const;
    // The register of the ordered dither for `colour` where Bayer's matrix
    // holds `threshold` (0-63): its nearest register, or where the threshold
    // is below the share of a second one whose light mixed with the first's
    // comes nearer to the colour, that second one.
    int ordered(rt::Rgb6 colour, int threshold);

private:
    // The nearest register, the second one and its share in 64ths, packed.
    std::uint32_t plan(rt::Rgb6 colour);

    rt::Palette palette_;
    std::array<Lab, 16> labs_;
    std::array<Linear, 16> light_;
    // From register i to j: the step of light, and one over its squared length (0 for none).
    std::array<std::array<Linear, 16>, 16> step_;
    std::array<std::array<float, 16>, 16> inverseLength_;
    // Per six-bit colour: its exact register, or -1; kUnknown until asked.
    std::vector<std::int8_t> exact_, nearest_;
    std::vector<std::uint32_t> plans_;
    // The last colour levelOf was asked, and its answer.
    std::optional<formats::Rgba> lastColour_;
    rt::Rgb6 lastLevel_;
};

}  // namespace colours
