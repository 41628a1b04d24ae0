/*
 * Hands the message to std::runtime_error, whose what() gives it back.
 */
#include "system/failure.h"

namespace rt {
ServiceFailure::ServiceFailure(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
}
