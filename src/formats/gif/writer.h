// What render --animate writes: frames of the screen's 16 colours as a looping
// animated GIF (giflib).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace formats {

// The bytes of a GIF of `width` x `height` that plays `frames` (each its
// indices 0-15, top row first) in a loop, frame k for `delaysMs[k]`, in the
// colours of `table`. GIF counts hundredths of a second: a delay is rounded
// to the nearest, and is at least 2, since browsers play anything shorter for
// 100 ms.
std::string animatedGif(int width, int height, const std::vector<std::vector<std::uint8_t>>& frames,
                        const std::vector<int>& delaysMs, const std::array<Rgba, 16>& table);

}  // namespace formats
