// The largest block asked of operator new while a function runs: for the
// tests that a reader takes no memory for what it does not keep. The test
// executable that links largest_allocation.cpp has its operator new replaced
// by one that watches, when asked to, and takes its blocks from malloc.
#pragma once

#include <cstddef>
#include <functional>

namespace allocations {

std::size_t largestWhile(const std::function<void()>& run);

}  // namespace allocations
