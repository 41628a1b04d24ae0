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

// The forms that may free each other's blocks (libstdc++'s temporary buffers
// take theirs by the nothrow form and give them back by the plain one), so
// that a sanitizer's own forms never meet ours; arrays and aligned blocks
// keep to the library's, whichever it is.
void* operator new(std::size_t size) { return take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return take(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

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
