// The signature that begins a PNG.
#include "formats/png/header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PngSignature, OnlyTheEightBytesOfPngBeginAPng)
{
    // The length 16 is given because the literal holds zero bytes, at which a plain C string would
    // end; what follows the eighth byte does not matter.
    EXPECT_TRUE(formats::isPngSignature(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)));
    EXPECT_TRUE(formats::isPngSignature("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(formats::isPngSignature("\x89PNG\r\n\x1a"));
    EXPECT_FALSE(formats::isPngSignature("\x89PNG\n\x1a\n\0"));
    EXPECT_FALSE(formats::isPngSignature("BM6\0\0\0"));
    EXPECT_FALSE(formats::isPngSignature(""));
}

}  // namespace
