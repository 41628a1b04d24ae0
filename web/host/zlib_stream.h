// zlib streams (RFC 1950 around RFC 1951's deflate) decoded in the page,
// where zlib is not: the same contract as formats::inflateExactly, for which
// host/inflate_in_page.cpp gives it, and held to Debian's zlib natively
// (tests/web/host/zlib_stream_test.cpp).
#pragma once

#include <string_view>

#include "formats/inflate.h"

namespace page {

formats::Inflated inflateZlib(std::string_view compressed, std::size_t size);

}  // namespace page
