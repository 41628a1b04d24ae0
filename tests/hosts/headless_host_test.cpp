// The headless host: a key script pressed one key a wait, typed-ahead keys, and the virtual clock.
#include "hosts/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/key_script.h"
#include "machine/machine.h"
#include "system/failure.h"

namespace {

// Built by count, since a "\0" literal would convert to an empty string.
std::string ext(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// A machine on the headless host, fed by a key script.
struct Scripted {
    explicit Scripted(std::string_view script) : host(rt::parseKeyScript(script)) {}
    rt::HeadlessHost host;
    rt::Machine machine{host, std::filesystem::temp_directory_path()};
};

TEST(HeadlessHost, InkeyAlonePressesNoScriptedKey)
{
    Scripted run("ab");
    // An empty answer is no wait: polling must leave both presses in the script.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.machine.inkey(), "");
    EXPECT_EQ(run.host.keysLeft(), 2u);
}

TEST(HeadlessHost, AWaitForAKeyPressesTheNextOne)
{
    Scripted run("a{F1}");
    EXPECT_EQ(run.machine.inkeyWaiting(), "a");
    EXPECT_EQ(run.machine.inkey(), "");
    EXPECT_EQ(run.machine.inkeyWaiting(), ext(59));
    EXPECT_THROW(run.machine.inkeyWaiting(), rt::KeysExhausted);
}

TEST(HeadlessHost, KeysTypedAheadAreInTheBufferAtTheFirstLook)
{
    // The first look finds x and y together; z has no mark of its own and needs a wait.
    Scripted run("{ahead}x{ahead}yz");
    EXPECT_EQ(run.machine.inkey(), "x");
    EXPECT_EQ(run.machine.inkey(), "y");
    EXPECT_EQ(run.machine.inkey(), "");
    EXPECT_EQ(run.machine.inkeyWaiting(), "z");
}

TEST(HeadlessHost, AKeyTypedAheadFollowsTheKeyBeforeIt)
{
    Scripted run("a{ahead}b{ahead}bc");  // the two b, one run, both typed ahead
    EXPECT_EQ(run.machine.inkey(), "");
    EXPECT_EQ(run.machine.inkeyWaiting(), "a");
    // Both b left the script for the buffer as soon as a was pressed, so only c is still counted.
    EXPECT_EQ(run.host.keysLeft(), 1u);
    EXPECT_EQ(run.machine.inkey(), "b");
    EXPECT_EQ(run.machine.inkey(), "b");
    EXPECT_EQ(run.machine.inkey(), "");
}

TEST(HeadlessHost, SleepRunsOnTheVirtualClockWithoutPressingAKey)
{
    Scripted run("a");
    run.machine.sleep(3);
    EXPECT_EQ(run.host.clock(), 3);
    run.machine.sleep(2);
    EXPECT_EQ(run.host.clock(), 5);
    EXPECT_EQ(run.host.keysLeft(), 1u);
    EXPECT_EQ(run.machine.inkey(), "");
    // A timed sleep ends by the clock, so a script with no key left does not make it throw.
    Scripted empty("");
    EXPECT_NO_THROW(empty.machine.sleep(4));
}

TEST(HeadlessHost, AKeyInTheBufferEndsSleepAndStaysToBeRead)
{
    Scripted run("{ahead}kz");
    run.machine.sleep(4);
    // The clock stays at 0 because k was already there, and z remains the one press to make.
    EXPECT_EQ(run.host.clock(), 0);
    EXPECT_EQ(run.machine.inkey(), "k");
    EXPECT_EQ(run.host.keysLeft(), 1u);
}

TEST(HeadlessHost, SleepZeroWaitsForAKeyThatStaysToBeRead)
{
    Scripted run("ab");
    // With no duration only a key can end the wait, so each call presses one, and the third finds
    // the script used up.
    run.machine.sleep(0);
    EXPECT_EQ(run.host.keysLeft(), 1u);
    EXPECT_EQ(run.machine.inkey(), "a");
    run.machine.sleep(0);
    EXPECT_EQ(run.machine.inkey(), "b");
    EXPECT_THROW(run.machine.sleep(0), rt::KeysExhausted);
}

TEST(HeadlessHost, InputTakesKeysTypedAheadAndPressesTheRest)
{
    Scripted run("{ahead}o{ahead}kx{Enter}");
    EXPECT_EQ(run.machine.input(""), "okx");
    // Enter ends the line and is not part of it, yet it is a press of the script, so none is left.
    // The script below has no Enter, and the input waits past its last key.
    EXPECT_EQ(run.host.keysLeft(), 0u);

    Scripted short_("ab");
    EXPECT_THROW(short_.machine.input("? "), rt::KeysExhausted);
}

}  // namespace
