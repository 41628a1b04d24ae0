// What the tests of the commands share: small pictures, their files, the
// commands run in-process, and the reader of the PNG files they write.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "in_process_command.h"
#include "png_reader.h"

namespace fixtures {

// Colour indices, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every colour 0-15 in turn, shifted from row to row, so that no two rows and
// no two neighbours are alike.
Picture stripes(int width, int height);

// The picture as a 4-bit bitmap file written by tools::bmp4.
void writeBitmap(const std::filesystem::path& file, const Picture& picture,
                 const std::array<tools::Bgr, 16>& palette = tools::vgaPalette());

using Outcome = inprocess::Outcome;

// sprite12 ARGS... run in-process from the folder `base`, as main() runs a command.
Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args);

// The viewer keys that `info`'s report on a bitmap names ("flèche droite N
// fois" is N presses of Right), and the straight width it gives in `width`.
std::string keysOf(const std::string& report, int& width);

using testpng::Png;
using testpng::readPng;
using testpng::Rgb8;

}  // namespace fixtures
