// What no routine foresaw (the file system failing under a path, memory
// running out) still ends with a French line, not an abort: for main() and
// the page's entry points alike.
#pragma once

#include <functional>
#include <ostream>

// `run`'s exit status; when it throws what no routine caught, the line
// "sprite12 : ..." on `errors` and kServiceFailed.
int unforeseenInFrench(const std::function<int()>& run, std::ostream& errors);
