// A reader of the 8-bit palette PNG files the program writes, for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testpng {

struct Rgb8 {
    std::uint8_t r, g, b;
    bool operator==(const Rgb8&) const = default;
};

// An 8-bit palette PNG as it lies in its file.
struct Png {
    int width = 0, height = 0;
    std::vector<Rgb8> palette;
    std::vector<std::uint8_t> indices;
    int at(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

// Throws std::runtime_error when the file is missing or no 8-bit palette PNG.
Png readPng(const std::filesystem::path& file);

}  // namespace testpng
