// Opens the window through its module, which only then brings SDL in.
#pragma once

#include <memory>
#include <string>

#include "machine/host.h"

// The window host, or nullptr and a French `error` when the module, SDL or the
// display is missing. A `scale` too large for the desktop is lowered to the
// largest that fits, and `notice` says so in French.
std::unique_ptr<rt::Host> openWindow(int scale, std::string& error, std::string& notice);
