// The Aseprite reader's cels, inflated by the page's own decoder.
#include "formats/inflate.h"
#include "host/zlib_stream.h"

namespace formats {

Inflated inflateExactly(std::string_view compressed, std::size_t size) { return page::inflateZlib(compressed, size); }

}  // namespace formats
