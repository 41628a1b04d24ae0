/*
 * Runs a function and turns file system errors and exhausted memory into a message and
 * kServiceFailed; exceptions of other types pass through to the caller.
 */
#include "control/unforeseen.h"

#include <cerrno>
#include <filesystem>
#include <new>

#include "state/exit_status.h"
#include "system/errors.h"

int unforeseenInFrench(const std::function<int()>& run, std::ostream& errors)
{
    try {
        return run();
    } catch (const std::filesystem::filesystem_error& e) {
        errors << "sprite12 : " << e.path1().string() << " : " << rt::systemReason(e.code().value()) << '\n';
    } catch (const std::bad_alloc&) {
        errors << "sprite12 : " << rt::systemReason(ENOMEM) << '\n';
    }
    return kServiceFailed;
}
