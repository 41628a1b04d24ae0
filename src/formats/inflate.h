// zlib streams of a known length: through Debian's zlib natively
// (formats/inflate.cpp), through the page's own decoder in the browser
// (web/host/zlib_stream.cpp), each refusing a stream for the same faults with
// the same words.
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

// What is wrong with a stream.
enum class InflateFault { corrupt, cut, shorter, longer, memory };

// The refusal for `fault`, the stream having given `made` of the `size` bytes expected.
Inflated inflateRefused(InflateFault fault, std::size_t made, std::size_t size);

}  // namespace formats
