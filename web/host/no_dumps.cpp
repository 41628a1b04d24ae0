// The page writes no PNG: libpng is not there. runProgram's dumps are never
// asked for here (entry.cpp gives it no outputs; the page reads its screen
// through sprite12.screen()), and render refuses with a French line.
#include "runtime/dumps.h"

#include "runtime/failure.h"

namespace rt {
namespace {

[[noreturn]] void noPng() { throw ServiceFailure("la page n'écrit pas de PNG : utilisez sprite12 sur votre machine"); }

}  // namespace

std::string indexedPng(int, int, std::span<const std::uint8_t>, const Palette&) { noPng(); }

void writeScreenshot(const std::filesystem::path&, const Screen&) { noPng(); }

void writeTextDump(const std::filesystem::path&, const TextLayer&) { noPng(); }

}  // namespace rt
