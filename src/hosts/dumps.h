// What a run leaves behind for the user and the tests: the picture as an indexed
// PNG and the text layer as UTF-8 lines.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "formats/picture.h"
#include "machine/screen.h"
#include "machine/text_layer.h"

namespace rt {

// The colours of the 16 registers as the host shows them, for a picture file.
std::array<formats::Rgba, 16> shownColours(const Palette& palette);

// The screen as such a 640x480 PNG, in the 16 colour registers, written whole
// (see system/safe_write.h). Throws std::runtime_error (French message) when the file
// cannot be written.
void writeScreenshot(const std::filesystem::path& file, const Screen& screen);

// The characters last printed in text row `row` (1-30), UTF-8, trailing blanks removed.
std::string dumpRow(const TextLayer& text, int row);
// 30 such lines.
std::string textDump(const TextLayer& text);
void writeTextDump(const std::filesystem::path& file, const TextLayer& text);

}  // namespace rt
