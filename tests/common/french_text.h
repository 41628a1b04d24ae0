// Whether a message a user reads is French: the words of libpng's and zlib's
// English messages that French does not share, found anywhere in a text.
#pragma once

#include <string_view>

namespace french {

// Whether `text` holds one of those words, whatever its case.
bool speaksEnglish(std::string_view text);

}  // namespace french
