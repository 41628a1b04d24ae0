// The page writes no PNG and no GIF: libpng and giflib are not there. runProgram's dumps are never
// asked for here (entry.cpp gives it no outputs; the page reads its screen
// through sprite12.screen()), and render refuses with a French line.
#include "runtime/animated_gif.h"
#include "runtime/dumps.h"

#include "runtime/failure.h"

namespace rt {
namespace {

[[noreturn]] void noPng() { throw ServiceFailure("la page n'écrit pas de PNG : utilisez sprite12 sur votre machine"); }
[[noreturn]] void noGif() { throw ServiceFailure("la page n'écrit pas de GIF : utilisez sprite12 sur votre machine"); }

}  // namespace

std::string indexedPng(int, int, std::span<const std::uint8_t>, const Palette&) { noPng(); }

void writeScreenshot(const std::filesystem::path&, const Screen&) { noPng(); }

void writeTextDump(const std::filesystem::path&, const TextLayer&) { noPng(); }

std::string animatedGif(int, int, const std::vector<std::vector<std::uint8_t>>&, const std::vector<int>&, const Palette&)
{
    noGif();
}

}  // namespace rt
