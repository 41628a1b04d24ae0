// What a run leaves behind for the user and the tests: the picture as an indexed
// PNG and the text layer as UTF-8 lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/screen.h"
#include "runtime/text_layer.h"

namespace rt {

// The bytes of a PNG of `width` x `height` pixels with 8-bit indices 0-15 (row
// by row from the top) and the 16 colours of `palette` as its colour table.
std::string indexedPng(int width, int height, std::span<const std::uint8_t> indices, const Palette& palette);

// The screen as such a 640x480 PNG, in the 16 colour registers, written whole
// (see safe_write.h). Throws std::runtime_error (French message) when the file
// cannot be written.
void writeScreenshot(const std::filesystem::path& file, const Screen& screen);

// The characters last printed in text row `row` (1-30), UTF-8, trailing blanks removed.
std::string dumpRow(const TextLayer& text, int row);
// 30 such lines.
std::string textDump(const TextLayer& text);
void writeTextDump(const std::filesystem::path& file, const TextLayer& text);

}  // namespace rt
