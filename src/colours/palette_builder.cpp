#include "colours/palette_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "colours/lab.h"

namespace colours {
namespace {

// Colours further apart than this are told apart at a glance: a colour this
// far from every other keeps a register of its own.
constexpr float kFar = 25.0f;
constexpr int kMostRounds = 40;

struct Point {
    Lab lab;
    float weight;
    rt::Rgb6 colour;
};

struct Centre {
    rt::Rgb6 colour;
    Lab lab;
    bool moves;  // a free register, and no far colour's own
};

class KMeans {
public:
    KMeans(std::vector<Point> points, std::vector<Centre> centres)
        : points_(std::move(points)), centres_(std::move(centres)), nearest_(points_.size()),
          distance_(points_.size(), std::numeric_limits<float>::max())
    {
        for (std::size_t c = 0; c < centres_.size(); ++c) closer(c);
    }

    // Farthest first while a colour lies far from every centre, so that
    // no far colour is left without one; then the colour of most pixels
    // times its squared distance, as k-means++ takes it but deterministically.
    void seed(std::size_t count)
    {
        for (std::size_t s = 0; s < count; ++s) {
            std::size_t pick = 0;
            const bool none = centres_.empty();
            const float farthest = *std::max_element(distance_.begin(), distance_.end());
            const bool far = !none && farthest > kFar * kFar;
            float best = -1;
            for (std::size_t i = 0; i < points_.size(); ++i) {
                const float score = none ? points_[i].weight : far ? distance_[i] : points_[i].weight * distance_[i];
                if (score > best) best = score, pick = i;
            }
            if (!none && distance_[pick] == 0) return;
            centres_.push_back({points_[pick].colour, points_[pick].lab, !(far || none) || !isolated(pick)});
            closer(centres_.size() - 1);
        }
    }

    // Lloyd's rounds, each centre the mean of its colours rounded to six
    // bits, until nothing moves; then rounds that move each centre towards
    // the weighted median of its colours, which lowers the mean ΔE that the
    // means do not aim at, for as long as it falls.
    void refine()
    {
        for (int round = 0; round < kMostRounds && step(false); ++round) {
        }
        double cost = this->cost();
        for (int round = 0; round < kMostRounds; ++round) {
            const std::vector<Centre> before = centres_;
            if (!step(true)) break;
            const double now = this->cost();
            if (now >= cost) {
                centres_ = before;
                assign();
                break;
            }
            cost = now;
        }
    }

    const std::vector<Centre>& centres() const { return centres_; }

private:
    // Whether no other colour lies within kFar of point `i`.
    bool isolated(std::size_t i) const
    {
        for (std::size_t j = 0; j < points_.size(); ++j)
            if (j != i && squaredDistance(points_[i].lab, points_[j].lab) <= kFar * kFar) return false;
        return true;
    }

    // Each point takes centre `c` where it is nearer than its own.
    void closer(std::size_t c)
    {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const float d = squaredDistance(points_[i].lab, centres_[c].lab);
            if (d < distance_[i]) distance_[i] = d, nearest_[i] = static_cast<std::uint8_t>(c);
        }
    }

    // Every point to its nearest centre (the lowest of equals); whether any changed.
    bool assign()
    {
        bool changed = false;
        std::fill(distance_.begin(), distance_.end(), std::numeric_limits<float>::max());
        const std::vector<std::uint8_t> before = nearest_;
        for (std::size_t c = 0; c < centres_.size(); ++c) closer(c);
        changed = nearest_ != before;
        return changed;
    }

    double cost() const
    {
        double sum = 0;
        for (std::size_t i = 0; i < points_.size(); ++i) sum += points_[i].weight * std::sqrt(distance_[i]);
        return sum;
    }

    // One round: the centres that move go to the mean (or, with `median`, one
    // Weiszfeld step towards the median) of their points; a centre left
    // without points goes to the point that costs most. Whether anything moved.
    bool step(bool median)
    {
        struct Sum {
            double l = 0, a = 0, b = 0, weight = 0;
        };
        std::vector<Sum> sums(centres_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            const double w = median ? p.weight / std::max(std::sqrt(distance_[i]), 0.5f) : p.weight;
            Sum& s = sums[nearest_[i]];
            s.l += w * p.lab.l, s.a += w * p.lab.a, s.b += w * p.lab.b, s.weight += w;
        }
        bool moved = false;
        for (std::size_t c = 0; c < centres_.size(); ++c) {
            Centre& centre = centres_[c];
            if (!centre.moves) continue;
            const Sum& s = sums[c];
            rt::Rgb6 colour;
            if (s.weight > 0) {
                colour = nearestSixBits({static_cast<float>(s.l / s.weight), static_cast<float>(s.a / s.weight),
                                         static_cast<float>(s.b / s.weight)});
            } else {
                std::size_t worst = 0;
                for (std::size_t i = 1; i < points_.size(); ++i)
                    if (points_[i].weight * distance_[i] > points_[worst].weight * distance_[worst]) worst = i;
                colour = points_[worst].colour;
            }
            if (colour == centre.colour) continue;
            centre.colour = colour, centre.lab = labOf(colour);
            moved = true;
        }
        return assign() || moved;
    }

    std::vector<Point> points_;
    std::vector<Centre> centres_;
    std::vector<std::uint8_t> nearest_;
    std::vector<float> distance_;  // squared, to the nearest centre
};

}  // namespace

void Histogram::add(rt::Rgb6 colour, std::uint64_t pixels)
{
    if (counts_.empty()) counts_.assign(1 << 18, 0);
    const std::uint32_t key = keyOf(colour);
    if (counts_[key] == 0) present_.push_back(key);
    counts_[key] += pixels;
}

std::vector<Histogram::Entry> Histogram::entries() const
{
    std::vector<Entry> entries;
    entries.reserve(present_.size());
    for (const std::uint32_t key : present_) entries.push_back({colourOfKey(key), static_cast<double>(counts_[key])});
    return entries;
}

rt::Palette choosePalette(const Histogram& histogram, const rt::Palette& start, const std::array<bool, 16>& free)
{
    std::vector<Centre> kept;
    std::size_t freeCount = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (free[i]) ++freeCount;
        else kept.push_back({start[i], labOf(start[i]), false});
    }
    std::vector<Point> points;
    std::vector<rt::Rgb6> uncovered;
    for (const Histogram::Entry& entry : histogram.entries()) {
        points.push_back({labOf(entry.colour), static_cast<float>(entry.pixels), entry.colour});
        const bool held = std::any_of(kept.begin(), kept.end(), [&](const Centre& c) { return c.colour == entry.colour; });
        if (!held) uncovered.push_back(entry.colour);
    }

    std::vector<rt::Rgb6> chosen;
    if (uncovered.size() <= freeCount) {
        chosen = uncovered;
    } else {
        const std::size_t keptCount = kept.size();
        KMeans means(std::move(points), std::move(kept));
        means.seed(freeCount);
        means.refine();
        for (std::size_t c = keptCount; c < means.centres().size(); ++c) chosen.push_back(means.centres()[c].colour);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](rt::Rgb6 p, rt::Rgb6 q) { return labOf(p).l < labOf(q).l; });
    rt::Palette palette = start;
    std::size_t next = 0;
    for (std::size_t i = 0; i < 16 && next < chosen.size(); ++i)
        if (free[i]) palette[i] = chosen[next++];
    return palette;
}

}  // namespace colours
