/*
 * Serves bytes in blocks of up to 4096: memorySource copies each requested stretch out of its
 * view, and ByteCursor asks its source again when the next offset leaves the block it holds.
 */
#include "formats/byte_source.h"

#include <algorithm>

namespace formats {
namespace {
constexpr long kBlockBytes = 4096;
}

ByteSource memorySource(std::string_view bytes)
{
    return {static_cast<long>(bytes.size()), [bytes](long offset, long count) {
                return std::string(bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
            }};
}

int ByteCursor::next()
{
    if (next_ >= source_.length) return -1;
    if (next_ < blockStart_ || next_ >= blockStart_ + static_cast<long>(block_.size())) {
        blockStart_ = next_;
        block_ = source_.read(next_, std::min(kBlockBytes, source_.length - next_));
        // next_ has not moved, so a later call asks again.
        if (block_.empty()) return -1;
    }
    return static_cast<unsigned char>(block_[static_cast<std::size_t>(next_++ - blockStart_)]);
}

}  // namespace formats
