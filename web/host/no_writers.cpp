// The page writes no PNG and no GIF: libpng and giflib are not there. The
// dumps of runProgram are never asked for here (entry.cpp gives it no
// outputs; the page reads its screen through sprite12.screen()), and render
// refuses with a French line.
#include "formats/gif/writer.h"
#include "formats/png/writer.h"

#include "system/failure.h"

namespace formats {
namespace {

[[noreturn]] void noPng() { throw rt::ServiceFailure("la page n'écrit pas de PNG : utilisez sprite12 sur votre machine"); }
[[noreturn]] void noGif() { throw rt::ServiceFailure("la page n'écrit pas de GIF : utilisez sprite12 sur votre machine"); }

}  // namespace

std::string indexedPng(int, int, std::span<const std::uint8_t>, const std::array<Rgba, 16>&) { noPng(); }

std::string animatedGif(int, int, const std::vector<std::vector<std::uint8_t>>&, const std::vector<int>&,
                        const std::array<Rgba, 16>&)
{
    noGif();
}

}  // namespace formats
