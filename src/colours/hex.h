// Colours as the messages and the options write them: "#FF8000".
#pragma once

#include <optional>
#include <string>

#include "formats/picture.h"
#include "machine/screen.h"

namespace colours {

// "#FF8000"
std::string hexColour(const formats::Rgba& colour);
std::string hexColour(rt::Rgb6 colour);
// "#FF8000" (any case, with or without "#") on six bits; nothing when it is not one.
std::optional<rt::Rgb6> colourOfHex(const std::string& text);

}  // namespace colours
