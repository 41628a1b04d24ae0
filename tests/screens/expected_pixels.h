// The colours a drawing leaves at chosen places of the screen.
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "machine/screen.h"

namespace screentest {

struct Expected {
    int x, y, colour;
};

inline void expectPixels(const rt::Screen& screen, std::initializer_list<Expected> expected)
{
    for (const auto& e : expected) EXPECT_EQ(screen.at(e.x, e.y), e.colour) << "(" << e.x << "," << e.y << ")";
}

}  // namespace screentest
