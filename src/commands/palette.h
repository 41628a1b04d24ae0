// sprite12 palette: one set of 16 registers for all the pictures of a game,
// written as a 4-bit bitmap that serves as PAL.BMP and as --palette.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "machine/screen.h"

namespace commands {

struct PaletteOptions {
    std::vector<std::filesystem::path> pictures;  // every picture convert reads
    std::filesystem::path output;                 // OUT.BMP
    std::vector<std::pair<int, rt::Rgb6>> keep;   // --keep I=#RRGGBB
    // --keep-from P: the registers of P's table to keep (all when none are named)
    std::optional<std::filesystem::path> keepFrom;
    std::vector<int> keepFromRegisters;
    int colours = 16;  // --colours N: registers 0 to N-1 are chosen, the others keep the reference's
    std::optional<rt::Rgb6> transparentColour;  // left out, as the alpha below 128
    bool verbose = false;                       // the registers too
};

// Prints the mean error of each picture on `out` (and the registers with
// --verbose); a picture or palette that cannot be read gets one line on
// `errors`, and then nothing is written. Returns 0, or 1.
int palette(const PaletteOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors);

}  // namespace commands
