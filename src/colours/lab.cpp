#include "colours/lab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace colours {
namespace {

// sRGB's transfer curve.
float decoded(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

// The light of each of the 64 levels a register component takes.
const std::array<float, 64>& levelLight()
{
    static const std::array<float, 64> light = [] {
        std::array<float, 64> table{};
        for (int v = 0; v < 64; ++v) table[v] = decoded(rt::to8bit(static_cast<std::uint8_t>(v)) / 255.0f);
        return table;
    }();
    return light;
}

// D65's white, and the cube root of L*a*b* with its linear foot.
constexpr float kWhiteX = 0.95047f, kWhiteZ = 1.08883f;
constexpr float kDelta = 6.0f / 29.0f;
float exactF(float t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0f / 29.0f; }

// The cube root by a table with linear steps between its entries, a
// hundred-thousandth off at worst: every colour a dither tries needs three.
constexpr int kSteps = 4096;
float f(float t)
{
    static const std::array<float, kSteps + 2> table = [] {
        std::array<float, kSteps + 2> values{};
        for (int i = 0; i < kSteps + 2; ++i) values[static_cast<std::size_t>(i)] = exactF(static_cast<float>(i) / kSteps);
        return values;
    }();
    if (t < 0 || t >= 1) return exactF(t);
    const float at = t * kSteps;
    const auto i = static_cast<std::size_t>(at);
    return table[i] + (at - static_cast<float>(i)) * (table[i + 1] - table[i]);
}
float fInverse(float t) { return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0f / 29.0f); }

// The level of a component whose light is nearest to `light`, by the levels' table.
int nearestLevel(float light)
{
    const auto& table = levelLight();
    const auto above = std::lower_bound(table.begin(), table.end(), light);
    if (above == table.begin()) return 0;
    if (above == table.end()) return 63;
    const int high = static_cast<int>(above - table.begin());
    return light - table[high - 1] < *above - light ? high - 1 : high;
}

}  // namespace

rt::Rgb6 sixBits(const formats::Rgba& c)
{
    // v × 63 / 255 is never half-way between two levels: 126 v is even and 255 odd.
    const auto level = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 126 + 255) / 510); };
    return {level(c.red), level(c.green), level(c.blue)};
}

rt::Rgb6 tableBits(const formats::Rgba& c)
{
    return {static_cast<std::uint8_t>(c.red >> 2), static_cast<std::uint8_t>(c.green >> 2),
            static_cast<std::uint8_t>(c.blue >> 2)};
}

bool onLevel(const formats::Rgba& colour, rt::Rgb6 level)
{
    // Less than a level from v × 63 / 255: the level below or above it, of
    // which v ÷ 4 and the nearest are.
    const auto on = [](std::uint8_t v, std::uint8_t l) { return std::abs(v * 63 - l * 255) < 255; };
    return on(colour.red, level.r) && on(colour.green, level.g) && on(colour.blue, level.b);
}

Linear linearOf(rt::Rgb6 c)
{
    const auto& light = levelLight();
    return {light[c.r & 63], light[c.g & 63], light[c.b & 63]};
}

Lab labOf(const Linear& c)
{
    const float x = (0.4124564f * c.r + 0.3575761f * c.g + 0.1804375f * c.b) / kWhiteX;
    const float y = 0.2126729f * c.r + 0.7151522f * c.g + 0.0721750f * c.b;
    const float z = (0.0193339f * c.r + 0.1191920f * c.g + 0.9503041f * c.b) / kWhiteZ;
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab labOf(rt::Rgb6 colour) { return labOf(linearOf(colour)); }

Lab labOf(const formats::Rgba& c)
{
    return labOf(Linear{decoded(c.red / 255.0f), decoded(c.green / 255.0f), decoded(c.blue / 255.0f)});
}

float difference(const Lab& p, const Lab& q)
{
    // Sharma, Wu and Dalal's steps, hues in radians; identical colours short-cut
    // the trigonometry, which the builder meets for every point on a centre.
    if (p.l == q.l && p.a == q.a && p.b == q.b) return 0;
    constexpr float pi = 3.14159265358979f, degree = pi / 180;
    constexpr float pow25to7 = 6103515625.0f;
    const auto pow7 = [](float v) { const float v2 = v * v, v3 = v2 * v; return v3 * v3 * v; };
    const float cMean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const float g = 0.5f * (1 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow25to7)));
    const float a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const float c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    const auto hue = [](float b, float a) {
        if (a == 0 && b == 0) return 0.0f;
        const float h = std::atan2(b, a);
        return h < 0 ? h + 2 * pi : h;
    };
    const float h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const bool grey = c1 * c2 == 0;
    float dh = grey ? 0 : h2 - h1;
    if (dh > pi) dh -= 2 * pi;
    else if (dh < -pi) dh += 2 * pi;
    const float dH = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2);
    float hMean = h1 + h2;
    if (!grey) hMean = std::abs(h1 - h2) <= pi ? hMean / 2 : hMean < 2 * pi ? (hMean + 2 * pi) / 2 : (hMean - 2 * pi) / 2;
    const float t = 1 - 0.17f * std::cos(hMean - 30 * degree) + 0.24f * std::cos(2 * hMean) +
                    0.32f * std::cos(3 * hMean + 6 * degree) - 0.20f * std::cos(4 * hMean - 63 * degree);
    const float turn = (hMean / degree - 275) / 25;
    const float dTheta = 30 * degree * std::exp(-turn * turn);
    const float cpMean = (c1 + c2) / 2;
    const float rC = 2 * std::sqrt(pow7(cpMean) / (pow7(cpMean) + pow25to7));
    const float lMean = (p.l + q.l) / 2, l50 = (lMean - 50) * (lMean - 50);
    const float sL = 1 + 0.015f * l50 / std::sqrt(20 + l50), sC = 1 + 0.045f * cpMean, sH = 1 + 0.015f * cpMean * t;
    const float l = (q.l - p.l) / sL, c = (c2 - c1) / sC, h = dH / sH;
    return std::sqrt(std::max(0.0f, l * l + c * c + h * h - std::sin(2 * dTheta) * rC * c * h));
}

rt::Rgb6 sixBitsOfLinear(const Linear& c)
{
    // By a table of 4096 steps of light, each the level nearest to its
    // middle: the diffusion asks this of every pixel.
    constexpr int kLightSteps = 4096;
    static const std::array<std::uint8_t, kLightSteps> levels = [] {
        std::array<std::uint8_t, kLightSteps> table{};
        for (int i = 0; i < kLightSteps; ++i)
            table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nearestLevel((i + 0.5f) / kLightSteps));
        return table;
    }();
    const auto level = [&](float light) {
        return levels[static_cast<std::size_t>(std::clamp(static_cast<int>(light * kLightSteps), 0, kLightSteps - 1))];
    };
    return {level(c.r), level(c.g), level(c.b)};
}

rt::Rgb6 nearestSixBits(const Lab& target)
{
    const float fy = (target.l + 16) / 116, fx = fy + target.a / 500, fz = fy - target.b / 200;
    const float x = fInverse(fx) * kWhiteX, y = fInverse(fy), z = fInverse(fz) * kWhiteZ;
    const Linear light{std::clamp(3.2404542f * x - 1.5371385f * y - 0.4985314f * z, 0.0f, 1.0f),
                       std::clamp(-0.9692660f * x + 1.8760108f * y + 0.0415560f * z, 0.0f, 1.0f),
                       std::clamp(0.0556434f * x - 0.2040259f * y + 1.0572252f * z, 0.0f, 1.0f)};
    // The component's nearest level in light need not be the nearest in
    // L*a*b*: the two levels either side of each component are tried.
    const rt::Rgb6 centre{static_cast<std::uint8_t>(nearestLevel(light.r)), static_cast<std::uint8_t>(nearestLevel(light.g)),
                          static_cast<std::uint8_t>(nearestLevel(light.b))};
    rt::Rgb6 best = centre;
    float bestDistance = squaredDistance(labOf(centre), target);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dg = -1; dg <= 1; ++dg)
            for (int db = -1; db <= 1; ++db) {
                const int r = centre.r + dr, g = centre.g + dg, b = centre.b + db;
                if (r < 0 || g < 0 || b < 0 || r > 63 || g > 63 || b > 63) continue;
                const rt::Rgb6 tried{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
                const float distance = squaredDistance(labOf(tried), target);
                if (distance < bestDistance) best = tried, bestDistance = distance;
            }
    return best;
}

}  // namespace colours
