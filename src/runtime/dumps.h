// What a run leaves behind for the user and the tests: the picture as an indexed
// PNG and the text layer as UTF-8 lines.
#pragma once

#include <filesystem>
#include <string>

#include "runtime/screen.h"
#include "runtime/text_layer.h"

namespace rt {

// A 640x480 PNG with 8-bit indices 0-15 and the 16 colour registers as its palette.
// Throws std::runtime_error (French message) when the file cannot be written.
void writeScreenshot(const std::filesystem::path& file, const Screen& screen);

// The characters last printed in text row `row` (1-30), UTF-8, trailing blanks removed.
std::string dumpRow(const TextLayer& text, int row);
// 30 such lines.
std::string textDump(const TextLayer& text);
void writeTextDump(const std::filesystem::path& file, const TextLayer& text);

}  // namespace rt
