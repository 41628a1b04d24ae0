// The keyboard routines through whole runs: ESC ends the program, keys typed while the menu is drawn are dropped.
#include "keyboard/clavier.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

using harness::run;

class MenuKeys : public harness::ProgramTest {};

TEST_F(MenuKeys, EscOnTheMenuEndsTheProgram)
{
    auto r = run(dir.path(), "x{Esc}2");
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->host.keysLeft(), 1u);
}

TEST_F(MenuKeys, EscAfterItsFirstCharacterIsNoEsc)
{
    // Only the one-character key string 27 counts: {scan:27} is an extended key.
    auto r = run(dir.path(), "{scan:27}");
    EXPECT_EQ(r->status, 3);
}

TEST_F(MenuKeys, KeysTypedWhileTheMenuIsDrawnAreDropped)
{
    // The key ends the credit's pause, then the keyboard is emptied before a
    // choice is read: neither "2" nor ESC counts.
    for (const char* keys : {"{ahead}2", "{ahead}{Esc}", "{ahead}2{ahead}{Esc}"}) {
        auto r = run(dir.path(), keys);
        EXPECT_EQ(r->status, 3) << keys;
        EXPECT_EQ(r->programme.choix, 0) << keys;
        EXPECT_TRUE(r->host.pauses.empty()) << keys << ": the key should have ended the pause";
    }
}

}  // namespace
