// Opens the window through its module, which only then brings SDL in.
#pragma once

#include <memory>
#include <string>

#include "runtime/host.h"

// The window host, or nullptr and a French `error` when the module, SDL or the
// display is missing.
std::unique_ptr<rt::Host> openWindow(int scale, std::string& error);
