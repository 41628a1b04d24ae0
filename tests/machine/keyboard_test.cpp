// The BIOS keyboard buffer.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Keyboard, TheBufferHolds15Keys)
{
    rt::Keyboard keyboard;
    // Sixteen pushes, 'a' to 'p', meet fifteen pops: the late 'p' finds the buffer full and is
    // dropped, the older keys stay.
    for (int i = 0; i < 16; ++i) keyboard.push(std::string(1, static_cast<char>('a' + i)));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.pop(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(keyboard.pop(), "");
}

}  // namespace
