// The window lives in a module of its own, loaded only when a window is asked
// for: the commands and the headless runs then never map SDL and the many
// libraries behind it. What the module and the executable that loads it share.
#pragma once

#include <string>

#include "machine/host.h"

namespace rt {

// Every way of failing to open a window says the same to the user; `detail`
// tells what went wrong, for whoever looks further.
inline std::string noWindow(const std::string& detail)
{
    std::string message = "Impossible d'ouvrir une fenêtre (pas d'affichage ?) : essayez --headless";
    if (!detail.empty()) message += " (" + detail + ")";
    return message;
}

}  // namespace rt

// The module's one entry point, under an unmangled name for dlsym: a window of
// 640x480 times `scale` (0: the largest that fits; a scale too large for the
// desktop is lowered to it, and a French `notice` says so), or nullptr and a
// French `error`. The host it returns is the caller's to delete.
extern "C" rt::Host* sprite12_open_window(int scale, std::string& error, std::string& notice);
inline constexpr char kOpenWindowSymbol[] = "sprite12_open_window";
