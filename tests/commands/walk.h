// The walker the tests of pictures with frames share: a 3x4 body that moves
// one pixel a frame over ground that stays, as a GIF ImageMagick writes and
// gifsicle optimises, and as an Aseprite file of two layers and two tags that
// the tests' writer of the format makes; each command takes them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "harness.h"

namespace walk {

inline constexpr int kWidth = 10, kHeight = 8, kFrames = 4;
// The body's register in each frame, and the ground's.
inline constexpr int kBodies[kFrames] = {4, 2, 1, 14};
inline constexpr int kGround = 8;

// The register of frame k at (x, y) in the standard colours, or -1 where it
// is clear: a 3x4 body that moves one pixel a frame over ground that stays,
// the body or the ground alone when the other is left out.
int drawn(int x, int y, int k, bool body = true, bool ground = true);

// A standard folder with the walker as MARCHE.GIF, frame k lasting 10 * (k +
// 1) hundredths, and as OPTIM.GIF, the same optimised; skipped without
// ImageMagick and gifsicle.
class Animation : public ::testing::Test {
protected:
    void SetUp() override;
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    harness::TempDir dir;
};

// A standard folder with the walker as Aseprite files: HEROS.aseprite in RGBA,
// INDEXE.aseprite indexed.
class AsepriteWalk : public ::testing::Test {
protected:
    void SetUp() override;
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    harness::TempDir dir;
};

// A standard folder with four frames of colours the standard palette lacks
// (the first #2060FF), lasting 100, 250, 500 and 70 ms: HORS.GIF as
// ImageMagick writes it and HORSA.aseprite in RGBA, each converted with
// --nearest beside itself (HORS.spt, HORSA.spt and their masks); skipped
// without ImageMagick.
class OffPalette : public ::testing::Test {
protected:
    void SetUp() override;
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    harness::TempDir dir;
};

inline constexpr int kOffPaletteMs[kFrames] = {100, 250, 500, 70};

}  // namespace walk
