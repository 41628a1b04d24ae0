// A test of the commands on a fresh standard folder: the paths of its
// SPRITES/, the commands run in-process from it, and the standard colours as
// the outside writers take them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness.h"
#include "outside_writers.h"

namespace fixtures {

// `errors` without the lines that say what a 4-bit bitmap's colour 0 let
// through, which a conversion of such a bitmap prints when it has any.
inline std::string besidesColourZero(const std::string& errors)
{
    std::string kept, line;
    for (std::size_t start = 0; start < errors.size();) {
        const std::size_t end = errors.find('\n', start);
        line = errors.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        if (line.find("(la couleur 0 d'un BMP de 4 bits)\n") == std::string::npos) kept += line;
        start = end == std::string::npos ? errors.size() : end + 1;
    }
    return kept;
}

// Standard colour `index` in 8 bits, opaque.
inline outside::Rgba8 vga(int index)
{
    const auto c = tools::vgaPalette()[static_cast<std::size_t>(index)];
    return {c.r, c.g, c.b, 255};
}

class CommandTest : public harness::ProgramTest {
protected:
    std::filesystem::path at(const std::string& name) const { return dir.path() / "SPRITES" / name; }
    Outcome run(std::vector<std::string> args) const { return command(dir.path(), args); }
};

}  // namespace fixtures
