/*
 * Opens the window host and releases its ownership to the caller, null included.
 */
#include "hosts/window_module.h"

#include "hosts/window_host.h"

extern "C" rt::Host* sprite12_open_window(int scale, std::string& error, std::string& notice)
{
    return rt::WindowHost::open(scale, error, notice).release();
}
