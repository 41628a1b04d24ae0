// The tests' own CIE 1976 L*a*b* (D65) of 8-bit sRGB colours, in double
// precision from the published formulas, to measure what the program's
// remapping and palettes cost without trusting the program's own.
#pragma once

#include <cmath>
#include <cstdint>

namespace deltae {

struct Lab {
    double l, a, b;
};

// An 8-bit component's light, 0 to 1.
inline double linear(double v8)
{
    const double v = v8 / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Light (linear red, green, blue) in L*a*b*.
inline Lab labOfLight(double r, double g, double b)
{
    const auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline Lab labOf8(double r, double g, double b) { return labOfLight(linear(r), linear(g), linear(b)); }

// A six-bit level as the screen shows it in 8 bits.
inline int shown(int level6) { return level6 << 2 | level6 >> 4; }

// A colour of six-bit levels in L*a*b*.
inline Lab labOf6(int r, int g, int b) { return labOf8(shown(r), shown(g), shown(b)); }

inline double distance(const Lab& p, const Lab& q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace deltae
