// How a command that writes one file (render's PNG, palette's bitmap) ends
// when it cannot: one line on stderr, "sprite12 COMMAND : WHY", and status 1.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "system/failure.h"
#include "system/safe_write.h"

namespace commands {

// Where such a command stops: the one line it prints.
struct Stop {
    std::string message;
};

// What `run` returns, or 1 once a Stop, a failing service or the write of
// `output` has said why on `errors`.
template <class Run>
int oneFileCommand(const std::string& command, const std::filesystem::path& output, std::ostream& errors, Run run)
{
    const std::string head = "sprite12 " + command + " : ";
    try {
        return run();
    } catch (const Stop& stop) {
        errors << head << stop.message << '\n';
    } catch (const rt::ServiceFailure& failure) {
        errors << head << failure.what() << '\n';
    } catch (const rt::WriteFailure& failure) {
        errors << head << "écriture de " << output.string() << " impossible : " << failure.what() << '\n';
    }
    return 1;
}

}  // namespace commands
