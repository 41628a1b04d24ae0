// QuickBASIC's STR$, VAL, CINT, INT, the trims, LEFT$, RIGHT$ and PRINT USING "###".
#include "machine/basic_text.h"

#include <gtest/gtest.h>

#include <string>

#include "system/failure.h"

namespace {

// A number that is not negative keeps a blank in the place of the sign, so 5 becomes two
// characters, as -5 does.
TEST(BasicText, Str)
{
    const struct { long value; const char* text; } cases[] = {
        {5, " 5"}, {-5, "-5"}, {0, " 0"}, {32767, " 32767"}, {-32768, "-32768"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::basicStr(c.value), c.text) << c.value;
}

// The number is read up to the first character that cannot belong to it, and text without a number
// gives 0. The text is a std::string with a given length for the case that starts with a zero
// character, where a plain C string would end at once.
TEST(BasicText, Val)
{
    const struct { std::string text; double value; } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"-3", -3}, {"", 0}, {std::string("\0;", 2), 0},
        {" 2.5", 2.5}, {"   7", 7}, {"-", 0}, {"42", 42},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::basicVal(c.text), c.value) << '"' << c.text << '"';
}

// 0.5 and 2.5 go down to 0 and 2, while 1.5 goes up to 2. The last two cases lie outside the
// 16-bit range before rounding and inside it afterwards, so the range has to be checked on the
// rounded value.
TEST(BasicText, CintRoundsAHalfToTheEvenNeighbour)
{
    const struct { double value; int expected; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3},
        {32767.4, 32767}, {-32768.4, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::cint(c.value), c.expected) << c.value;
}

TEST(BasicText, CintOutsideTheSixteenBitRangeIsAFailingService)
{
    // 32767.5 lies halfway and goes to the even 32768, one too many.
    for (const double value : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, -1e10})
        EXPECT_THROW(rt::cint(value), rt::ServiceFailure) << value;
}

// Negative numbers show the difference from cutting off the decimals: -2.1 gives -3, not -2.
TEST(BasicText, IntRoundsDown)
{
    const struct { double value; long expected; } cases[] = {
        {-0.5, -1}, {2.7, 2}, {-2.0, -2}, {0.0, 0}, {-2.1, -3}, {3.0, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::basicInt(c.value), c.expected) << c.value;
}

// Tabs are kept, and a text of blanks alone becomes empty.
TEST(BasicText, TrimsRemoveBlanksOnly)
{
    const struct { const char* text; const char* ltrimmed; const char* rtrimmed; } cases[] = {
        {"  a b  ", "a b  ", "  a b"}, {"\ta\t", "\ta\t", "\ta\t"}, {"   ", "", ""}, {"", "", ""}, {"x", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::ltrim(c.text), c.ltrimmed) << '"' << c.text << '"';
        EXPECT_EQ(rt::rtrim(c.text), c.rtrimmed) << '"' << c.text << '"';
    }
}

// A count beyond the length gives the whole text, and zero or less gives an empty one.
TEST(BasicText, LeftAndRight)
{
    const struct { long n; const char* left; const char* right; } cases[] = {
        {2, "ab", "bc"}, {3, "abc", "abc"}, {5, "abc", "abc"}, {0, "", ""}, {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::left("abc", c.n), c.left) << c.n;
        EXPECT_EQ(rt::right("abc", c.n), c.right) << c.n;
    }
}

// The sign takes one of the three places, so -99 fits and -100 does not. A number too wide is
// printed in full after a % and never cut.
TEST(BasicText, Using3)
{
    const struct { long value; const char* text; } cases[] = {
        {5, "  5"}, {100, "100"}, {-5, " -5"}, {-99, "-99"}, {1000, "%1000"}, {-100, "%-100"}, {0, "  0"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::using3(c.value), c.text) << c.value;
}

}  // namespace
