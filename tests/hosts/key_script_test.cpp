// Key scripts: one CP850 key a character, the named keys, counts, {ahead}, and the faults with their place.
#include "hosts/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ext(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

std::vector<std::string> keysOf(std::string_view script)
{
    std::vector<std::string> keys;
    for (const auto& run : rt::parseKeyScript(script)) keys.insert(keys.end(), static_cast<std::size_t>(run.count), run.key());
    return keys;
}

TEST(KeyScript, EachCharacterIsOneKeyInCp850)
{
    EXPECT_EQ(keysOf("aZ 1"), (std::vector<std::string>{"a", "Z", " ", "1"}));
    EXPECT_EQ(keysOf("\xC3\xA9\xC3\xA0"), (std::vector<std::string>{"\x82", "\x85"}));  // "éà"
    EXPECT_EQ(keysOf("{{x}}"), (std::vector<std::string>{"{", "x", "}"}));
    EXPECT_TRUE(keysOf("").empty());
}

TEST(KeyScript, NamedKeys)
{
    const struct { const char* script; std::string key; } cases[] = {
        {"{Enter}", "\r"}, {"{Esc}", "\x1B"}, {"{Backspace}", "\b"}, {"{Tab}", "\t"},
        {"{Up}", ext(72)}, {"{Down}", ext(80)}, {"{Left}", ext(75)}, {"{Right}", ext(77)},
        {"{Home}", ext(71)}, {"{End}", ext(79)}, {"{PgUp}", ext(73)}, {"{PgDn}", ext(81)},
        {"{Ins}", ext(82)}, {"{Del}", ext(83)}, {"{Ctrl+Left}", ext(115)}, {"{Ctrl+Right}", ext(116)},
        {"{enter}", "\r"}, {"{ESC}", "\x1B"},
        {"{scan:71}", ext(71)}, {"{scan:0}", ext(0)}, {"{code:65}", "A"}, {"{code:0}", std::string(1, '\0')},
        {"{code:255}", "\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(keysOf(c.script), std::vector<std::string>{c.key}) << c.script;
    for (int f = 1; f <= 10; ++f) {
        const std::string script = "{F" + std::to_string(f) + "}";
        EXPECT_EQ(keysOf(script), std::vector<std::string>{ext(58 + f)}) << script;
    }
}

TEST(KeyScript, CountsRepeatAKey)
{
    EXPECT_EQ(keysOf("{Right*3}"), (std::vector<std::string>(3, ext(77))));
    EXPECT_EQ(keysOf("a{code:98*2}c"), (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_EQ(keysOf("{Enter*1}"), (std::vector<std::string>{"\r"}));
    EXPECT_EQ(keysOf("{F1*100000}"), (std::vector<std::string>(100000, ext(59))));
}

// A script holds one small run for each key that differs from the one before:
// a long script costs a few bytes a key, a repeated key nothing more.
TEST(KeyScript, RunsCostFourBytesAndARepeatedKeyLengthensItsRun)
{
    EXPECT_LE(sizeof(rt::ScriptKey), 4u);
    std::string alternate;
    for (int i = 0; i < 500000; ++i) alternate += "ab";
    const auto runs = rt::parseKeyScript(alternate);
    EXPECT_EQ(runs.size(), 1000000u);
    EXPECT_LE(runs.capacity() * sizeof(rt::ScriptKey), 4 * alternate.size());

    EXPECT_EQ(rt::parseKeyScript("{Right*3}{Right}{scan:77*100000}xx{ahead}x{ahead}{code:120}x"),
              (std::vector<rt::ScriptKey>{{77, 1, 0, 100004}, {'x', 0, 0, 2}, {'x', 0, 1, 2}, {'x', 0, 0, 1}}));
    // Past what a run counts, the next run takes the rest.
    const auto longRun = rt::parseKeyScript(std::string(4 * 1024 * 1024, 'a'));
    ASSERT_EQ(longRun.size(), 2u);
    EXPECT_EQ(longRun[0].count + longRun[1].count, 4u * 1024 * 1024);
}

TEST(KeyScript, AheadMarksTheNextKey)
{
    const std::vector<rt::ScriptKey> expected = {{'a'}, {'b', 0, 1}, {'\r', 0, 1}, {'c'}};
    EXPECT_EQ(rt::parseKeyScript("a{ahead}b{Ahead}{Enter}c"), expected);
}

// The position a ScriptError gives, or 0 when the script parses.
std::size_t faultPosition(std::string_view script)
{
    try {
        rt::parseKeyScript(script);
    } catch (const rt::ScriptError& error) {
        return error.position;
    }
    return 0;
}

TEST(KeyScript, FaultsGiveTheirPosition)
{
    const struct { const char* script; std::size_t position; } cases[] = {
        {"{Foo}", 1}, {"ab{Foo}", 3}, {"\xC3\xA9{Foo}", 2}, {"{}", 1}, {"{F11}", 1},  // unknown names
        {"ab{Enter", 3}, {"{", 1},                                                   // unclosed
        {"a}b", 2}, {"{Enter}}", 8},                                                 // lone "}"
        {"{Enter*0}", 1}, {"x{Enter*}", 2}, {"{Enter*x}", 1}, {"{Enter*-2}", 1},     // bad counts
        {"a{F1*100001}", 2}, {"{F1*1000000000}", 1}, {"{F1*99999999999999999999}", 1},
        {"{scan:256}", 1}, {"{code:x}", 1}, {"{ahead*2}a", 1},
        {"ab\xE2\x82\xAC", 3}, {"\xC3\xA9\xE2\x82\xAC", 2},                          // "€" is not in CP850
        {"a\xFF", 2},                                                                // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(faultPosition(c.script), c.position) << c.script;
}

// A whole script presses ten million keys at most: the brace that would pass
// them is the fault.
TEST(KeyScript, AWholeScriptHasABoundToo)
{
    std::string script;
    for (int i = 0; i < 100; ++i) script += i % 2 ? "{Left*100000}" : "{Right*100000}";
    EXPECT_EQ(rt::parseKeyScript(script).size(), 100u);
    EXPECT_EQ(faultPosition(script + "x"), script.size() + 1);
    EXPECT_EQ(faultPosition(script + "{Up*2}"), script.size() + 1);
}

// Like every other fault inside braces, an {ahead} with no key after it is
// shown where it stands.
TEST(KeyScript, AheadWithNothingAfterItIsAFaultAtTheAhead)
{
    const struct { const char* script; std::size_t position; } cases[] = {
        {"a{ahead}", 2}, {"{ahead}", 1}, {"{Enter}{ahead}", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(faultPosition(c.script), c.position) << c.script;
}

}  // namespace
