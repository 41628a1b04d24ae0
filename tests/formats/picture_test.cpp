// A picture's pixels through its colour table.
#include "formats/picture.h"

#include <gtest/gtest.h>

namespace {

using formats::Rgba;

TEST(PictureAt, AnIndexPastTheTableIsOpaqueBlack)
{
    formats::Picture p;
    p.width = 3, p.height = 1, p.indexed = true;
    // The table has two entries, so index 7 lies past its end and at() must answer black with
    // alpha 255 instead of looking it up.
    p.indices = {0, 1, 7};
    p.table = {{10, 20, 30, 0}, {40, 50, 60, 128}};
    EXPECT_EQ(p.at(0, 0), (Rgba{10, 20, 30, 0}));
    EXPECT_EQ(p.at(1, 0), (Rgba{40, 50, 60, 128}));
    EXPECT_EQ(p.at(2, 0), (Rgba{0, 0, 0, 255}));
}

}  // namespace
