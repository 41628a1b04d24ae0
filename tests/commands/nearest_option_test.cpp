/*
 * Checks which option a mistyped one is taken to mean, against a full option list, then tiny lists
 * where distance and order decide.
 */
#include "commands/nearest_option.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kConvert{"--help", "--mask", "--bsave", "--dos-names", "--out", "--palette", "--nearest",
                                        "--transparent", "--transparent-colour", "--dither", "--grid", "--trim",
                                        "--tag", "--layer", "--hide"};

TEST(NearestOption, OneEditOrASwapFindsTheOptionMeant)
{
    // --pallete is two edits from --palette, an l too many and a t too few; --ou is one edit from
    // --out, yet too short.
    const struct { const char* typed; const char* meant; } cases[] = {
        {"--maks", "--mask"},          {"--msk", "--mask"},        {"--masks", "--mask"},
        {"--MASK", "--mask"},          {"-mask", "--mask"},
        {"--pallete", "--palette"},    {"--palete", "--palette"},  {"--dosnames", "--dos-names"},
        {"--transparent-color", "--transparent-colour"},           {"--trasparent", "--transparent"},
        {"--grd", "--grid"},           {"--tirm", "--trim"},       {"--bsav", "--bsave"},
        // Too far from all, or too short to guess from.
        {"--zzzz", nullptr},           {"--maskk-all", nullptr},   {"-m", nullptr},
        {"--ou", nullptr},             {"--", nullptr},            {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto meant = commands::nearestOption(c.typed, kConvert);
        // "(rien)" stands for no answer on both sides, so a null meant never becomes text.
        EXPECT_EQ(meant.value_or("(rien)"), c.meant ? c.meant : "(rien)") << c.typed;
    }
}

// Distance comes before order: --grids is two edits from --grades but one from --grid.
TEST(NearestOption, TheFirstOfTheNearestWins)
{
    // One edit from each: the one given first.
    EXPECT_EQ(commands::nearestOption("--tap", {"--tag", "--tar"}).value_or(""), "--tag");
    // Same typed word, list reversed: position settles the tie, not spelling.
    EXPECT_EQ(commands::nearestOption("--tap", {"--tar", "--tag"}).value_or(""), "--tar");
    // A nearer one later still wins.
    EXPECT_EQ(commands::nearestOption("--grids", {"--grades", "--grid"}).value_or(""), "--grid");
    // With no options to choose from, even a well-spelt name finds nothing.
    EXPECT_FALSE(commands::nearestOption("--mask", {}));
}

}  // namespace
