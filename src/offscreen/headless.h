// One command's machine: the interactive program's state on a machine that
// shows nothing and has no key to read, for the routines the commands run.
#pragma once

#include <filesystem>

#include "hosts/headless_host.h"
#include "machine/machine.h"
#include "state/programme.h"

namespace offscreen {

// DOS paths from `base`.
struct Headless {
    explicit Headless(const std::filesystem::path& base) : machine(host, base), programme(machine) {}
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    rt::HeadlessHost host{{}};
    rt::Machine machine;
    Programme programme;
};

}  // namespace offscreen
