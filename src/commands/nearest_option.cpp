/*
 * Ranks the known options by edit distance to the typed one, leading dashes and case ignored,
 * within a limit set by the typed name's length.
 */
#include "commands/nearest_option.h"

#include <algorithm>
#include <cctype>

namespace commands {
namespace {

std::string bareName(const std::string& option)
{
    // An option of dashes alone gives npos, on which substr would throw.
    const std::size_t first = option.find_first_not_of('-');
    std::string name = first == std::string::npos ? "" : option.substr(first);
    // Taken as unsigned char because tolower is undefined for other negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Edits of one letter from `a` to `b`, a swap of two neighbours counting one
// (the optimal string alignment distance).
std::size_t edits(const std::string& a, const std::string& b)
{
    // d[i][j] is the distance between the first i letters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // For "maks" and "mask", d[4][4] drops from 2 to d[2][2] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> nearestOption(const std::string& typed, const std::vector<std::string>& options)
{
    const std::string name = bareName(typed);
    const std::size_t allowed = name.size() <= 2 ? 0 : name.size() <= 5 ? 1 : 2;
    std::optional<std::string> nearest;
    // Starting one past the limit lets the strict < below reject distant options; with 0 allowed,
    // "-O" still finds "-o".
    std::size_t best = allowed + 1;
    for (const std::string& option : options) {
        const std::size_t distance = edits(name, bareName(option));
        if (distance < best) best = distance, nearest = option;
    }
    return nearest;
}

}  // namespace commands
