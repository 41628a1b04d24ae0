// The tests' own L*a*b* of a six-bit colour, the ΔE and the CIEDE2000
// between two: what the nearest register and the palette builder are measured by.
#pragma once

#include "delta_e.h"
#include "machine/screen.h"

namespace colourtest {

inline deltae::Lab oracle(rt::Rgb6 c) { return deltae::labOf6(c.r, c.g, c.b); }

inline double distance(rt::Rgb6 p, rt::Rgb6 q) { return deltae::distance(oracle(p), oracle(q)); }

// CIEDE2000, by which the nearest register is chosen.
inline double difference(rt::Rgb6 p, rt::Rgb6 q) { return deltae::ciede2000(oracle(p), oracle(q)); }

}  // namespace colourtest
