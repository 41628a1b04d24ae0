// sprite12's commands run in-process as main() runs them: for the tests and
// the fuzzers alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace inprocess {

struct Outcome {
    int status = -1;  // -1: no command named (main would open the window)
    std::string out, errors;
};

// sprite12 ARGS... from the folder `base`.
Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args);

}  // namespace inprocess
