#include "colours/enclosing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace colours {
namespace {

// A colour within this ΔE of its register, the least difference an eye
// tells (the just noticeable difference of CIE 1976 L*a*b*), takes it
// alone: a pattern would only add grain, a few specks of a neighbour to
// mend what nobody sees.
constexpr float kUnseen = 2.3f;
// A colour lies within four registers at most (three dimensions); the six
// nearest around it hold them in practice, and make 56 mixes to try.
constexpr int kMostInMix = 4;
constexpr int kTried = 6;
// A mix's grain, the mean squared ΔE from the colour to the pixels it shows,
// weighed against the squared ΔE of its mean: a mix of far registers must
// come much nearer to earn its pattern.
constexpr float kGrainWeight = 0.05f;
// How much farther from the colour than its own register a register of its
// mix may be: neighbours in a palette of 16 lie some 30 ΔE apart, so a ramp
// between two mixes them all along; a register farther yet shows as a speck
// of another colour, however little of it the mix holds. Where the palette
// is sparse, and the nearest far, the bound grows with it.
constexpr float kFarther = 40.0f;

float dot(const Linear& p, const Linear& q) { return p.r * q.r + p.g * q.g + p.b * q.b; }
Linear minus(const Linear& p, const Linear& q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }

// The weights of `points` whose mix comes nearest to `colour` in light, when
// that point lies within them (no weight below 0); false when it lies outside
// or the points are flat (the smaller sets try that face).
bool weightsWithin(const Linear& colour, const Linear* points, int count, float* weights)
{
    // The least squares of colour - p0 = sum of lambda_j (p_j - p0): a Gram system of count - 1.
    constexpr int kMost = kMostInMix - 1;
    float gram[kMost][kMost + 1] = {};
    const int n = count - 1;
    const Linear from = minus(colour, points[0]);
    for (int j = 0; j < n; ++j) {
        const Linear ej = minus(points[j + 1], points[0]);
        for (int l = 0; l < n; ++l) gram[j][l] = dot(ej, minus(points[l + 1], points[0]));
        gram[j][n] = dot(from, ej);
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(gram[row][col]) > std::fabs(gram[pivot][col])) pivot = row;
        // Two registers a 64th of light apart, or three in a line, span nothing of their own.
        if (std::fabs(gram[pivot][col]) < 1e-7f) return false;
        std::swap(gram[pivot], gram[col]);
        for (int row = 0; row < n; ++row) {
            if (row == col) continue;
            const float factor = gram[row][col] / gram[col][col];
            for (int k = col; k <= n; ++k) gram[row][k] -= factor * gram[col][k];
        }
    }
    float first = 1;
    for (int j = 0; j < n; ++j) first -= weights[j + 1] = gram[j][n] / gram[j][j];
    weights[0] = first;
    for (int j = 0; j < count; ++j)
        if (weights[j] < -1e-4f) return false;
    for (int j = 0; j < count; ++j) weights[j] = std::max(weights[j], 0.0f);
    return true;
}

}  // namespace

Mix enclosingMix(const Linear& colour, int nearest, const std::array<Lab, 16>& labs, const std::array<Linear, 16>& light)
{
    const Lab lab = labOf(colour);
    std::array<float, 16> away{};
    for (std::size_t i = 0; i < 16; ++i) away[i] = squaredDistance(lab, labs[i]);
    // Spheres need the Euclidean L*a*b* of the mixes: the colour's own
    // register is its nearest there, unless it holds the colour exactly.
    if (away[static_cast<std::size_t>(nearest)] > 0)
        nearest = static_cast<int>(std::min_element(away.begin(), away.end()) - away.begin());
    Mix mix;
    mix.count = 1;
    mix.registers[0] = static_cast<std::uint8_t>(nearest);
    mix.shares[0] = 64;
    mix.light = light[static_cast<std::size_t>(nearest)];
    if (away[static_cast<std::size_t>(nearest)] <= kUnseen * kUnseen) return mix;

    // The registers around the colour: each that no other register stands
    // between it and the colour, that is none lies in the sphere whose
    // diameter joins them (its angle there would be obtuse). A register
    // beyond a nearer one would show as a far speck where the nearer one
    // does as well; the nearest is always around, since nothing is nearer.
    // Nor any register far from the colour (kFarther).
    const Lab& own = labs[static_cast<std::size_t>(nearest)];
    const float reach = std::sqrt(away[static_cast<std::size_t>(nearest)]) + kFarther;
    std::array<int, 16> around{};
    int count = 0;
    around[static_cast<std::size_t>(count++)] = nearest;
    for (int i = 0; i < 16; ++i) {
        const auto si = static_cast<std::size_t>(i);
        bool shown = i != nearest && squaredDistance(own, labs[si]) > 0 && away[si] <= reach * reach;
        for (int j = 0; j < 16 && shown; ++j) {
            const auto sj = static_cast<std::size_t>(j);
            if (j == i) continue;
            const float between = squaredDistance(labs[sj], labs[si]);
            // A register of the same colour stands for it; the lowest is kept.
            if (between == 0) shown = j > i;
            else shown = away[sj] + between >= away[si];
        }
        if (shown) around[static_cast<std::size_t>(count++)] = i;
    }
    std::sort(around.begin() + 1, around.begin() + count,
              [&](int p, int q) { return away[static_cast<std::size_t>(p)] < away[static_cast<std::size_t>(q)]; });
    count = std::min(count, kTried);

    // Of every mix of one to four of them, the one whose mean comes nearest
    // to the colour in L*a*b*, its grain weighed in.
    float best = std::numeric_limits<float>::max();
    std::array<float, kMostInMix> bestWeights{};
    unsigned bestSet = 1;
    for (unsigned set = 1; set < 1u << count; ++set) {
        const int size = std::popcount(set);
        if (size > kMostInMix) continue;
        Linear points[kMostInMix];
        int members[kMostInMix];
        for (int k = 0, m = 0; k < count; ++k)
            if (set >> k & 1) members[m] = around[static_cast<std::size_t>(k)], points[m++] = light[static_cast<std::size_t>(around[static_cast<std::size_t>(k)])];
        float weights[kMostInMix];
        if (!weightsWithin(colour, points, size, weights)) continue;
        Linear shown{};
        float grain = 0;
        for (int m = 0; m < size; ++m) {
            shown.r += weights[m] * points[m].r, shown.g += weights[m] * points[m].g, shown.b += weights[m] * points[m].b;
            grain += weights[m] * away[static_cast<std::size_t>(members[m])];
        }
        const float score = squaredDistance(lab, labOf(shown)) + kGrainWeight * grain;
        if (score < best) best = score, bestSet = set, std::copy(weights, weights + size, bestWeights.begin());
    }

    // The weights in 64ths, the largest remainders rounded up so that they make 64.
    struct Share {
        int reg;
        float exact;
        int whole;
    };
    std::array<Share, kMostInMix> shares{};
    int size = 0, total = 0;
    for (int k = 0; k < count; ++k)
        if (bestSet >> k & 1) {
            const float exact = bestWeights[static_cast<std::size_t>(size)] * 64;
            shares[static_cast<std::size_t>(size)] = {around[static_cast<std::size_t>(k)], exact, static_cast<int>(exact)};
            total += shares[static_cast<std::size_t>(size++)].whole;
        }
    // Four at most, in place (std::sort's sixteen-wide steps confuse GCC's bounds checks).
    const auto order = [&](auto before) {
        for (int i = 1; i < size; ++i)
            for (auto k = static_cast<std::size_t>(i); k > 0 && before(shares[k], shares[k - 1]); --k) std::swap(shares[k], shares[k - 1]);
    };
    order([](const Share& p, const Share& q) { return p.exact - p.whole > q.exact - q.whole; });
    for (int k = 0; total < 64; ++k, ++total) ++shares[static_cast<std::size_t>(k % size)].whole;
    // Darkest first: where an area's colour changes slowly, each register
    // keeps its place among Bayer's thresholds, and the pattern its shape.
    order([&](const Share& p, const Share& q) {
        const float lp = labs[static_cast<std::size_t>(p.reg)].l, lq = labs[static_cast<std::size_t>(q.reg)].l;
        return lp != lq ? lp < lq : p.reg < q.reg;
    });
    mix = Mix{};
    for (int k = 0; k < size; ++k) {
        if (shares[static_cast<std::size_t>(k)].whole == 0) continue;
        const auto m = static_cast<std::size_t>(mix.count++);
        mix.registers[m] = static_cast<std::uint8_t>(shares[static_cast<std::size_t>(k)].reg);
        mix.shares[m] = static_cast<std::uint8_t>(shares[static_cast<std::size_t>(k)].whole);
        const Linear& p = light[static_cast<std::size_t>(shares[static_cast<std::size_t>(k)].reg)];
        const float r = shares[static_cast<std::size_t>(k)].whole / 64.0f;
        mix.light.r += r * p.r, mix.light.g += r * p.g, mix.light.b += r * p.b;
    }
    return mix;
}

}  // namespace colours
