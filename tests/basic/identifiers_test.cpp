// The names of a listing: each stem numbered after its first use, never
// giving a name given before, whatever order texts come in.
#include "basic/identifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BasicNames, EachTextIsNumberedPastEveryNameGivenBefore)
{
    basic::BasicNames names;
    const std::vector<std::string> tag{basic::kFirstSuffix, basic::kLastSuffix};
    // "ab2" takes the stem the second "ab" would have had; the next "ab" goes past it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ab", "Ab"}, {"ab", "Ab2"}, {"ab2", "Ab22"}, {"AB", "Ab3"}, {"ab3", "Ab32"}, {"a-b", "Ab4"}, {"ab", "Ab5"}};
    for (const auto& [text, stem] : cases) EXPECT_EQ(names.stem(text, tag), stem) << text;
    // Another set of suffixes is another set of names: its numbers start again.
    EXPECT_EQ(names.stem("ab", {basic::kSpriteSuffix}), "Ab");
}

// Thousands of tags of one name: each takes the next number, and texts long
// enough to be cut share their numbers with every text cut alike.
TEST(BasicNames, ManyTagsOfOneNameTakeTheNumbersInTurn)
{
    basic::BasicNames names;
    const std::vector<std::string> tag{basic::kFirstSuffix, basic::kLastSuffix};
    for (int n = 1; n <= 20000; ++n) ASSERT_EQ(names.stem("marche", tag), n == 1 ? "Marche" : "Marche" + std::to_string(n));
    const std::string longer(60, 'a');
    const std::string cut = "A" + std::string(34, 'a');  // 40 characters with "First"
    EXPECT_EQ(names.stem(longer + "x", tag), cut);
    EXPECT_EQ(names.stem(longer + "y", tag), cut.substr(0, 34) + "2");
    EXPECT_EQ(names.stem(longer, tag), cut.substr(0, 34) + "3");
}

}  // namespace
