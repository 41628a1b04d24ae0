// One run of the program on a machine, however it ends: the single place where
// file 1 is closed, the dumps are written and the exit status is decided.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "control/programme.h"

struct RunOutputs {
    std::optional<std::filesystem::path> screenshot;  // indexed PNG of the last picture
    std::optional<std::filesystem::path> textDump;    // the 30 text rows, UTF-8
};

// Exit statuses: 0 the program ended, 1 a service failed, 3 the key script ran
// out while the program waited for a key or a line.
enum ExitStatus { kEnded = 0, kServiceFailed = 1, kBadCommandLine = 2, kKeysExhausted = 3 };

int runProgram(Programme& p, const RunOutputs& outputs, std::ostream& errors);
