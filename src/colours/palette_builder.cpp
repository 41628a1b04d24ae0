#include "colours/palette_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "colours/lab.h"

namespace colours {
namespace {

constexpr int kMostRounds = 30;
// How many of the costliest colours a swap tries as a register, and how
// many swaps at most: enough to move a register from a crowd of near
// colours to a far group, few enough for a level picture of 1,500 colours.
constexpr std::size_t kSwapCandidates = 24;
constexpr std::size_t kSwapsSettled = 4;
constexpr int kMostSwaps = 12;
// The most points a search runs on: past them, near colours are pooled
// (their weighted mean), so that 100 pictures of thousands of colours each
// cost no more than a level picture.
constexpr std::size_t kMostPoints = 2048;

struct Point {
    Lab lab;
    float weight;
    rt::Rgb6 colour;
};

// Each point's CIEDE2000 to a register's colour, computed once for every
// colour the searches try, however many times they try it.
class Columns {
public:
    explicit Columns(const std::vector<Point>& points) : points_(points) {}
    const std::vector<float>& of(rt::Rgb6 colour)
    {
        const auto [found, fresh] = cache_.try_emplace(keyOf(colour));
        if (fresh) {
            const Lab lab = labOf(colour);
            found->second.resize(points_.size());
            for (std::size_t i = 0; i < points_.size(); ++i) found->second[i] = difference(points_[i].lab, lab);
        }
        return found->second;
    }

private:
    const std::vector<Point>& points_;
    std::unordered_map<std::uint32_t, std::vector<float>> cache_;
};

// The free registers of a palette and what they cost the pictures: the
// pixels' CIEDE2000 to their nearest register, the score the palette is
// judged by, or its square, which spares the far colours the mean would
// sacrifice. Each point's cost at each free register is kept, so that a
// register tried elsewhere costs one column.
class Registers16 {
public:
    Registers16(const std::vector<Point>& points, Columns& differences, const std::vector<float>& kept, std::vector<rt::Rgb6> free,
                bool squared)
        : points_(&points), differences_(&differences), kept_(&kept), squared_(squared), free_(std::move(free)), columns_(free_.size())
    {
        for (std::size_t c = 0; c < free_.size(); ++c) columns_[c] = column(free_[c]);
        rank();
    }

    double cost() const { return cost_; }
    const std::vector<rt::Rgb6>& free() const { return free_; }

    // The cost with register `c` moved to `colour`, and its column.
    double tried(std::size_t c, rt::Rgb6 colour, std::vector<float>& out) const
    {
        out = column(colour);
        double sum = 0;
        for (std::size_t i = 0; i < points_->size(); ++i) {
            const float others = nearest_[i] == static_cast<int>(c) ? second_[i] : first_[i];
            sum += (*points_)[i].weight * std::min(others, out[i]);
        }
        return sum;
    }
    void move(std::size_t c, rt::Rgb6 colour, std::vector<float> column)
    {
        free_[c] = colour, columns_[c] = std::move(column);
        rank();
    }

    // Lloyd's rounds: each register the mean of the colours nearest it, on
    // the DAC's levels, a register left without colours the costliest one;
    // kept while the cost falls.
    void settle()
    {
        std::vector<float> column;
        for (int round = 0; round < kMostRounds; ++round) {
            struct Sum {
                double l = 0, a = 0, b = 0, weight = 0;
            };
            std::vector<Sum> sums(free_.size());
            for (std::size_t i = 0; i < points_->size(); ++i) {
                if (nearest_[i] < 0) continue;
                const Point& p = (*points_)[i];
                Sum& s = sums[static_cast<std::size_t>(nearest_[i])];
                s.l += p.weight * p.lab.l, s.a += p.weight * p.lab.a, s.b += p.weight * p.lab.b, s.weight += p.weight;
            }
            bool moved = false;
            for (std::size_t c = 0; c < free_.size(); ++c) {
                const Sum& s = sums[c];
                const rt::Rgb6 colour = s.weight > 0 ? nearestSixBits({static_cast<float>(s.l / s.weight), static_cast<float>(s.a / s.weight),
                                                                       static_cast<float>(s.b / s.weight)})
                                                     : costliest();
                if (colour == free_[c]) continue;
                const double now = tried(c, colour, column);
                if (now < cost_) move(c, colour, std::move(column)), moved = true;
            }
            if (!moved) break;
        }
    }

    // Each register stepped a level at a time along red, green and blue
    // while that lowers the cost: the mean aims at squared differences, the
    // score at the differences themselves.
    void polish()
    {
        std::vector<float> column;
        for (bool better = true; better;) {
            better = false;
            for (std::size_t c = 0; c < free_.size(); ++c)
                for (int axis = 0; axis < 3; ++axis)
                    for (const int step : {-1, 1}) {
                        rt::Rgb6 colour = free_[c];
                        std::uint8_t& v = axis == 0 ? colour.r : axis == 1 ? colour.g : colour.b;
                        if ((step < 0 && v == 0) || (step > 0 && v == 63)) continue;
                        v = static_cast<std::uint8_t>(v + step);
                        if (taken(colour)) continue;
                        const double now = tried(c, colour, column);
                        if (now < cost_ - 1e-6 * cost_) move(c, colour, std::move(column)), better = true;
                    }
        }
    }

    // The colours that cost most as they are, the likeliest to deserve a register.
    std::vector<rt::Rgb6> costliestColours(std::size_t count) const
    {
        std::vector<std::size_t> order(points_->size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto costOf = [&](std::size_t i) { return (*points_)[i].weight * first_[i]; };
        count = std::min(count, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<long>(count), order.end(),
                          [&](std::size_t p, std::size_t q) { return costOf(p) > costOf(q); });
        std::vector<rt::Rgb6> colours;
        for (std::size_t k = 0; k < count; ++k)
            if (costOf(order[k]) > 0) colours.push_back((*points_)[order[k]].colour);
        return colours;
    }

private:
    std::vector<float> column(rt::Rgb6 colour) const
    {
        std::vector<float> out = differences_->of(colour);
        if (squared_)
            for (float& d : out) d *= d;
        return out;
    }

    bool taken(rt::Rgb6 colour) const { return std::find(free_.begin(), free_.end(), colour) != free_.end(); }

    rt::Rgb6 costliest() const
    {
        std::size_t worst = 0;
        for (std::size_t i = 1; i < points_->size(); ++i)
            if ((*points_)[i].weight * first_[i] > (*points_)[worst].weight * first_[worst]) worst = i;
        return (*points_)[worst].colour;
    }

    // Each point's nearest free register (-1 for a kept one) and the two lowest differences.
    void rank()
    {
        const std::size_t n = points_->size();
        first_.assign(n, 0), second_.assign(n, 0), nearest_.assign(n, -1);
        cost_ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            float first = (*kept_)[i], second = std::numeric_limits<float>::max();
            int nearest = -1;
            for (std::size_t c = 0; c < free_.size(); ++c) {
                const float d = columns_[c][i];
                if (d < first) second = first, first = d, nearest = static_cast<int>(c);
                else if (d < second) second = d;
            }
            // A register moved away leaves its points the kept ones at worst.
            first_[i] = first, second_[i] = nearest < 0 ? first : std::min(second, (*kept_)[i]), nearest_[i] = nearest;
            cost_ += (*points_)[i].weight * first;
        }
    }

    const std::vector<Point>* points_;
    Columns* differences_;
    const std::vector<float>* kept_;  // each point's cost at its nearest kept register
    bool squared_;
    std::vector<rt::Rgb6> free_;
    std::vector<std::vector<float>> columns_;
    std::vector<float> first_, second_;
    std::vector<int> nearest_;
    double cost_ = 0;
};

// Deterministic k-means++: the heaviest colour first, then each time the
// colour of most pixels times its squared difference (or, with `linear`,
// its difference) to the registers so far, the kept ones among them.
std::vector<rt::Rgb6> spreadSeeds(const std::vector<Point>& points, const std::vector<float>& kept, std::size_t count, bool linear)
{
    std::vector<float> distance = kept;
    std::vector<rt::Rgb6> seeds;
    const bool none = std::all_of(kept.begin(), kept.end(), [](float d) { return d == std::numeric_limits<float>::max(); });
    while (seeds.size() < count) {
        std::size_t pick = 0;
        double best = -1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double d = distance[i];
            const double score = none && seeds.empty() ? points[i].weight : points[i].weight * (linear ? d : d * d);
            if (score > best) best = score, pick = i;
        }
        if (best <= 0 && !seeds.empty()) break;
        seeds.push_back(points[pick].colour);
        const Lab lab = points[pick].lab;
        for (std::size_t i = 0; i < points.size(); ++i) distance[i] = std::min(distance[i], difference(points[i].lab, lab));
    }
    return seeds;
}

// Median cut in L*a*b*: the box of most weighted spread cut at its weighted
// median along its longest side, until there are `count` boxes; each gives
// the level nearest its mean.
std::vector<rt::Rgb6> medianCut(const std::vector<Point>& points, std::size_t count)
{
    const auto coordinate = [&](std::size_t i, int axis) {
        const Lab& l = points[i].lab;
        return axis == 0 ? l.l : axis == 1 ? l.a : l.b;
    };
    struct Box {
        std::vector<std::size_t> members;
        int axis = 0;
        double spread = 0;
    };
    const auto measured = [&](std::vector<std::size_t> members) {
        Box box{std::move(members), 0, -1};
        for (int axis = 0; axis < 3; ++axis) {
            float low = std::numeric_limits<float>::max(), high = -low;
            double weight = 0;
            for (const std::size_t i : box.members) low = std::min(low, coordinate(i, axis)), high = std::max(high, coordinate(i, axis)), weight += points[i].weight;
            const double spread = (high - low) * std::sqrt(weight);
            if (box.members.size() > 1 && spread > box.spread) box.spread = spread, box.axis = axis;
        }
        return box;
    };
    std::vector<std::size_t> all(points.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<Box> boxes{measured(all)};
    while (boxes.size() < count) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) { return p.spread < q.spread; });
        if (widest->spread <= 0) break;
        Box box = std::move(*widest);
        boxes.erase(widest);
        std::sort(box.members.begin(), box.members.end(),
                  [&](std::size_t p, std::size_t q) { return coordinate(p, box.axis) < coordinate(q, box.axis); });
        double total = 0, below = 0;
        for (const std::size_t i : box.members) total += points[i].weight;
        std::size_t cut = 1;
        for (; cut < box.members.size() - 1; ++cut) {
            below += points[box.members[cut - 1]].weight;
            if (below >= total / 2) break;
        }
        boxes.push_back(measured({box.members.begin(), box.members.begin() + static_cast<long>(cut)}));
        boxes.push_back(measured({box.members.begin() + static_cast<long>(cut), box.members.end()}));
    }
    std::vector<rt::Rgb6> seeds;
    for (const Box& box : boxes) {
        double l = 0, a = 0, b = 0, weight = 0;
        for (const std::size_t i : box.members) {
            const Point& p = points[i];
            l += p.weight * p.lab.l, a += p.weight * p.lab.a, b += p.weight * p.lab.b, weight += p.weight;
        }
        const rt::Rgb6 colour = nearestSixBits({static_cast<float>(l / weight), static_cast<float>(a / weight), static_cast<float>(b / weight)});
        if (std::find(seeds.begin(), seeds.end(), colour) == seeds.end()) seeds.push_back(colour);
    }
    return seeds;
}

// Seeds made up to `count` distinct colours with the costliest points.
std::vector<rt::Rgb6> filled(std::vector<rt::Rgb6> seeds, const std::vector<Point>& points, std::size_t count)
{
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) { return points[p].weight > points[q].weight; });
    for (const std::size_t i : order) {
        if (seeds.size() >= count) break;
        if (std::find(seeds.begin(), seeds.end(), points[i].colour) == seeds.end()) seeds.push_back(points[i].colour);
    }
    return seeds;
}

// The best of several seedings, each settled, then stepped level by level
// and given swaps of a register to a costly colour while they lower the cost.
std::vector<rt::Rgb6> bestRegisters(const std::vector<Point>& points, Columns& differences, const std::vector<float>& kept,
                                    std::size_t count, bool squared)
{
    std::vector<float> keptCost = kept;
    if (squared)
        for (float& d : keptCost) d = d == std::numeric_limits<float>::max() ? d : d * d;
    std::optional<Registers16> best;
    for (auto seeds : {spreadSeeds(points, kept, count, false), spreadSeeds(points, kept, count, true), medianCut(points, count)}) {
        Registers16 tried(points, differences, keptCost, filled(std::move(seeds), points, count), squared);
        tried.settle();
        if (!best || tried.cost() < best->cost()) best = std::move(tried);
    }
    best->polish();
    std::vector<float> column;
    for (int swap = 0; swap < kMostSwaps; ++swap) {
        // Each costly colour in the place of the register whose loss costs
        // least; the few swaps that cost least so, settled.
        struct Swap {
            double cost;
            std::size_t give;
            rt::Rgb6 colour;
        };
        std::vector<Swap> swaps;
        for (const rt::Rgb6 colour : best->costliestColours(kSwapCandidates)) {
            if (std::find(best->free().begin(), best->free().end(), colour) != best->free().end()) continue;
            Swap swapped{std::numeric_limits<double>::max(), 0, colour};
            for (std::size_t c = 0; c < best->free().size(); ++c) {
                const double now = best->tried(c, colour, column);
                if (now < swapped.cost) swapped.cost = now, swapped.give = c;
            }
            swaps.push_back(swapped);
        }
        const std::size_t settled = std::min(swaps.size(), kSwapsSettled);
        std::partial_sort(swaps.begin(), swaps.begin() + static_cast<long>(settled), swaps.end(),
                          [](const Swap& p, const Swap& q) { return p.cost < q.cost; });
        std::optional<Registers16> better;
        for (std::size_t k = 0; k < settled; ++k) {
            Registers16 swapped = *best;
            best->tried(swaps[k].give, swaps[k].colour, column);
            swapped.move(swaps[k].give, swaps[k].colour, std::move(column));
            swapped.settle();
            if (swapped.cost() < (better ? better->cost() : best->cost())) better = std::move(swapped);
        }
        if (!better) break;
        better->polish();
        best = std::move(better);
    }
    return best->free();
}

// What the score weighs: the pixels' mean CIEDE2000 and a quarter of its
// 95th percentile, for the kept registers and `free`.
double score(const std::vector<Point>& points, const std::vector<float>& kept, const std::vector<rt::Rgb6>& free)
{
    std::vector<Lab> labs;
    for (const rt::Rgb6 c : free) labs.push_back(labOf(c));
    std::vector<std::pair<float, float>> costs;  // difference, pixels
    double sum = 0, pixels = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float d = kept[i];
        for (const Lab& lab : labs) d = std::min(d, difference(points[i].lab, lab));
        costs.emplace_back(d, points[i].weight);
        sum += static_cast<double>(d) * points[i].weight, pixels += points[i].weight;
    }
    std::sort(costs.begin(), costs.end());
    double below = 0, percentile = 0;
    for (const auto& [d, weight] : costs) {
        below += weight, percentile = d;
        if (below >= 0.95 * pixels) break;
    }
    return sum / pixels + percentile / 4;
}

// The level nearest `entry`'s colours among those that hold them all exactly.
rt::Rgb6 exactLevel(const Histogram::Entry& entry)
{
    rt::Rgb6 best = entry.colour;
    float nearest = difference(entry.lab, labOf(best));
    for (int dr = -1; dr <= 1; ++dr)
        for (int dg = -1; dg <= 1; ++dg)
            for (int db = -1; db <= 1; ++db) {
                const auto allowed = [&](int d, std::size_t c) { return d == 0 || (entry.either[c] >> (d > 0)) & 1; };
                if (!allowed(dr, 0) || !allowed(dg, 1) || !allowed(db, 2)) continue;
                const rt::Rgb6 tried{static_cast<std::uint8_t>(entry.colour.r + dr), static_cast<std::uint8_t>(entry.colour.g + dg),
                                     static_cast<std::uint8_t>(entry.colour.b + db)};
                const float d = difference(entry.lab, labOf(tried));
                if (d < nearest) nearest = d, best = tried;
            }
    return best;
}

// The points, pooled by fewer bits a component until they are at most
// kMostPoints: each pool the weighted mean of its colours, on the level
// nearest it.
std::vector<Point> pooled(std::vector<Point> points)
{
    for (int drop = 1; points.size() > kMostPoints && drop < 6; ++drop) {
        std::unordered_map<std::uint32_t, std::size_t> pools;
        struct Sum {
            double l = 0, a = 0, b = 0, weight = 0;
        };
        std::vector<Sum> sums;
        for (const Point& p : points) {
            const std::uint32_t key = keyOf({static_cast<std::uint8_t>(p.colour.r >> drop), static_cast<std::uint8_t>(p.colour.g >> drop),
                                             static_cast<std::uint8_t>(p.colour.b >> drop)});
            const auto [at, fresh] = pools.try_emplace(key, sums.size());
            if (fresh) sums.emplace_back();
            Sum& s = sums[at->second];
            s.l += p.weight * p.lab.l, s.a += p.weight * p.lab.a, s.b += p.weight * p.lab.b, s.weight += p.weight;
        }
        if (sums.size() > kMostPoints && drop < 5) continue;
        std::vector<Point> fewer;
        for (const Sum& s : sums) {
            const Lab lab{static_cast<float>(s.l / s.weight), static_cast<float>(s.a / s.weight), static_cast<float>(s.b / s.weight)};
            fewer.push_back({lab, static_cast<float>(s.weight), nearestSixBits(lab)});
        }
        points = std::move(fewer);
    }
    return points;
}

}  // namespace

void Histogram::add(std::uint32_t key, double pixels, const Lab& lab, std::array<std::uint8_t, 3> either)
{
    if (index_.empty()) index_.assign(1 << 18, 0);
    std::uint32_t& at = index_[key];
    if (at == 0) {
        bins_.push_back({key, 0, 0, 0, 0, {3, 3, 3}});
        at = static_cast<std::uint32_t>(bins_.size());
    }
    Bin& bin = bins_[at - 1];
    bin.pixels += pixels, bin.l += pixels * lab.l, bin.a += pixels * lab.a, bin.b += pixels * lab.b;
    for (std::size_t c = 0; c < 3; ++c) bin.either[c] &= either[c];
}

void Histogram::add(rt::Rgb6 colour, std::uint64_t pixels)
{
    add(keyOf(colour), static_cast<double>(pixels), labOf(colour), {0, 0, 0});
}

void Histogram::add(const formats::Rgba& colour, std::uint64_t pixels)
{
    const rt::Rgb6 level = sixBits(colour);
    std::array<std::uint8_t, 3> either{};
    const std::uint8_t levels[] = {level.r, level.g, level.b};
    for (std::size_t c = 0; c < 3; ++c) {
        const auto with = [&](int other) {
            rt::Rgb6 tried = level;
            std::uint8_t& v = c == 0 ? tried.r : c == 1 ? tried.g : tried.b;
            v = static_cast<std::uint8_t>(other);
            return other >= 0 && other <= 63 && onLevel(colour, tried);
        };
        either[c] = static_cast<std::uint8_t>(with(levels[c] - 1) | with(levels[c] + 1) << 1);
    }
    add(keyOf(level), static_cast<double>(pixels), labOf(colour), either);
}

std::vector<Histogram::Entry> Histogram::entries() const
{
    std::vector<Entry> entries;
    entries.reserve(bins_.size());
    for (const Bin& bin : bins_)
        entries.push_back({colourOfKey(bin.key), bin.pixels,
                           {static_cast<float>(bin.l / bin.pixels), static_cast<float>(bin.a / bin.pixels), static_cast<float>(bin.b / bin.pixels)},
                           bin.either});
    return entries;
}

rt::Palette choosePalette(const Histogram& histogram, const rt::Palette& start, const std::array<bool, 16>& free)
{
    std::vector<Lab> kept;
    std::vector<rt::Rgb6> keptColours;
    std::size_t freeCount = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (free[i]) ++freeCount;
        else kept.push_back(labOf(start[i])), keptColours.push_back(start[i]);
    }
    std::vector<Point> points;
    std::vector<rt::Rgb6> uncovered;
    for (const Histogram::Entry& entry : histogram.entries()) {
        points.push_back({entry.lab, static_cast<float>(entry.pixels), entry.colour});
        if (std::find(keptColours.begin(), keptColours.end(), entry.colour) == keptColours.end()) uncovered.push_back(exactLevel(entry));
    }

    std::vector<rt::Rgb6> chosen;
    if (uncovered.size() > freeCount) points = pooled(std::move(points));
    if (uncovered.size() <= freeCount) {
        chosen = uncovered;
    } else {
        std::vector<float> nearestKept(points.size(), std::numeric_limits<float>::max());
        for (std::size_t i = 0; i < points.size(); ++i)
            for (const Lab& k : kept) nearestKept[i] = std::min(nearestKept[i], difference(points[i].lab, k));
        // The registers that lower the mean, and those that lower the squares:
        // the second where far colours cover more than the percentile spares.
        Columns differences(points);
        chosen = bestRegisters(points, differences, nearestKept, freeCount, false);
        std::vector<rt::Rgb6> squares = bestRegisters(points, differences, nearestKept, freeCount, true);
        if (score(points, nearestKept, squares) < score(points, nearestKept, chosen)) chosen = std::move(squares);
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
