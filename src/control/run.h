// One run of the program on a machine, however it ends: the single place where
// file 1 is closed, the dumps are written and the exit status is decided.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "state/exit_status.h"
#include "state/programme.h"

struct RunOutputs {
    std::optional<std::filesystem::path> screenshot;  // indexed PNG of the last picture
    std::optional<std::filesystem::path> textDump;    // the 30 text rows, UTF-8
};

// Runs the program on `p`'s machine: its exit status.
int runProgram(Programme& p, const RunOutputs& outputs, std::ostream& errors);

// Runs `body` on `m` as the program runs, ended the same ways: its exit status.
int runOnMachine(rt::Machine& m, const RunOutputs& outputs, std::ostream& errors, const std::function<void()>& body);
