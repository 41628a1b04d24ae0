// zlib streams of a known length, through Debian's zlib.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace formats {

struct Inflated {
    std::string bytes;
    // Why the stream does not give exactly the bytes expected, in French.
    std::optional<std::string> refusal;
};

// The `size` bytes the zlib stream `compressed` holds: a stream that ends
// before them, goes on past them, is cut short or fails its checksum is
// refused. Never takes more than `size` bytes of memory for its output.
Inflated inflateExactly(std::string_view compressed, std::size_t size);

}  // namespace formats
