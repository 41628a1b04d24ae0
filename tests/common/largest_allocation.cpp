#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void* take(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* block = std::malloc(size > 0 ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

// Containers come to these; libstdc++ sends the array and nothrow forms to
// them too, and its aligned forms keep to aligned_alloc and free.
void* operator new(std::size_t size) { return take(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace allocations {

std::size_t largestWhile(const std::function<void()>& run)
{
    largest = 0;
    watching = true;
    try {
        run();
    } catch (...) {
        watching = false;
        throw;
    }
    watching = false;
    return largest;
}

}  // namespace allocations
