// Pictures of the kinds a game is drawn in, to measure palettes on: sprites
// with outlines and shading ramps, tiles, anti-aliased icons, a level picture
// of a thousand colours, a sheet of key prompts, pictures of few colours off
// the DAC's levels, and a set of characters sharing one palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corpus {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
    std::string name;  // an 8.3 name, without its extension
    std::string set;   // the pictures of one set share a palette; empty for none
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
};

std::vector<Picture> pictures();

}  // namespace corpus
