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
