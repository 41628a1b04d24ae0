/*
 * Paints characters into the shared Screen and keeps a matching grid of what each cell last
 * received. print sends its bytes through putChar, and lineEnd moves down or scrolls; picture and
 * grid must scroll and clear together to stay in step.
 */
#include "machine/text_layer.h"

#include <algorithm>

#include "machine/font.h"
#include "system/failure.h"

namespace rt {

void TextLayer::locate(int row, int column)
{
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        throw ServiceFailure("Position de texte hors de l'écran (ligne " + std::to_string(row) + ", colonne " +
                             std::to_string(column) + ")");
    row_ = row;
    column_ = column;
}

void TextLayer::print(std::string_view dos, bool withLineEnd)
{
    for (unsigned char c : dos) putChar(c);
    if (withLineEnd) lineEnd();
}

void TextLayer::lineEnd()
{
    column_ = 1;
    if (row_ < kRows) {
        ++row_;
        return;
    }
    screen_.scrollUp(16);
    // The string of row 1 goes to the back and is then blanked for the new row 30.
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().assign(kColumns, ' ');
}

void TextLayer::cls()
{
    screen_.clear();
    forgetCells();
    row_ = column_ = 1;
}

void TextLayer::putChar(unsigned char c)
{
    // Wrapping waits for the next character, so filling column 80 of row 30 does not scroll by
    // itself.
    if (column_ > kColumns) lineEnd();
    const int x0 = 8 * (column_ - 1), y0 = 16 * (row_ - 1);
    for (int dy = 0; dy < 16; ++dy) {
        const std::uint8_t bits = kFont8x16[c * 16 + dy];
        for (int dx = 0; dx < 8; ++dx) screen_.pset(x0 + dx, y0 + dy, (bits & (0x80 >> dx)) ? colour_ : 0);
    }
    cells_[row_ - 1][column_ - 1] = static_cast<char>(c);
    ++column_;
}

void TextLayer::forgetCells()
{
    for (auto& row : cells_) row.assign(kColumns, ' ');
}

}  // namespace rt
