// The 16 registers a picture's colours go to: each six-bit colour's register,
// exactly when one holds it, else the nearest by ΔE, or the registers around
// it that the dithers mix; found once per colour, since pictures have few
// colours and many pixels, and one palette serves many pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "colours/enclosing.h"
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
    // The registers around `colour` that a dither may show in its area, and
    // their shares (colours/enclosing.h); its register alone when one holds it.
    const Mix& enclosing(rt::Rgb6 colour);
    // The register of the ordered dither for `colour` where Bayer's matrix
    // holds `threshold` (0-63): the registers of its mix, darkest first, each
    // over as many thresholds as its share.
    int ordered(rt::Rgb6 colour, int threshold);

private:
    rt::Palette palette_;
    std::array<Lab, 16> labs_;
    std::array<Linear, 16> light_;
    // Per six-bit colour: its exact register, or -1; kUnknown until asked.
    std::vector<std::int8_t> exact_, nearest_;
    // The last colour levelOf was asked, and its answer.
    std::optional<formats::Rgba> lastColour_;
    rt::Rgb6 lastLevel_;
    // Per six-bit colour: where its mix is in mixes_, or -1 until asked.
    std::vector<std::int32_t> mixAt_;
    std::vector<Mix> mixes_;
};

}  // namespace colours
