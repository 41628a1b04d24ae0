/*
 * Turns the screen and the text layer into files. Both writers build the whole content in memory
 * before passing it to writeWholeFile, and reword a WriteFailure as a std::runtime_error that
 * names the file. Other exceptions pass through unchanged.
 */
#include "hosts/dumps.h"

#include <stdexcept>

#include "formats/png/writer.h"
#include "system/cp850.h"
#include "system/safe_write.h"

namespace rt {

std::array<formats::Rgba, 16> shownColours(const Palette& palette)
{
    std::array<formats::Rgba, 16> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = {to8bit(palette[i].r), to8bit(palette[i].g), to8bit(palette[i].b), 255};
    return colours;
}

void writeScreenshot(const std::filesystem::path& file, const Screen& screen)
{
    try {
        writeWholeFile(file, formats::indexedPng(kWidth, kHeight, screen.pixels(), shownColours(screen.palette())));
    } catch (const WriteFailure& failure) {
        throw std::runtime_error("Impossible d'écrire la capture d'écran " + file.string() + " : " + failure.what());
    }
}

std::string dumpRow(const TextLayer& text, int row)
{
    std::string line = cp850ToUtf8(text.cells(row));
    // For "AB  " the last non-blank is at 1 and the erasure starts at 2. On a blank row the search
    // gives npos, and npos + 1 wraps to 0, which empties the line.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string textDump(const TextLayer& text)
{
    std::string out;
    // Blank rows still give an empty line, so line n of the dump is text row n.
    for (int row = 1; row <= kRows; ++row) out += dumpRow(text, row) + '\n';
    return out;
}

void writeTextDump(const std::filesystem::path& file, const TextLayer& text)
{
    try {
        writeWholeFile(file, textDump(text));
    } catch (const WriteFailure& failure) {
        throw std::runtime_error("Impossible d'écrire le texte de l'écran " + file.string() + " : " + failure.what());
    }
}

}  // namespace rt
