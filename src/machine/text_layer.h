// The text layer of SCREEN 12: 30 rows of 80 cells of 8x16 pixels, drawn into
// the picture itself. It also remembers which character was last printed in
// each cell, for the text dump.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "machine/screen.h"

namespace rt {

constexpr int kRows = 30;
constexpr int kColumns = 80;

class TextLayer {
public:
    explicit TextLayer(Screen& screen) : screen_(screen) { forgetCells(); }

    // LOCATE: a position off the 30x80 grid is a failing service.
    void locate(int row, int column);
    void setCursorFlag(bool on) { cursorFlag_ = on; }
    bool cursorFlag() const { return cursorFlag_; }
    void color(int colour) { colour_ = colour & 15; }
    int colour() const { return colour_; }

    // The position the next character goes to. After a character in column 80
    // the column is 81 until the next character or line end wraps it.
    int row() const { return row_; }
    int column() const { return column_; }

    // PRINT: each character paints its whole cell, glyph in the text colour and
    // the rest colour 0. Past column 80 printing goes on in the next row.
    void print(std::string_view dos, bool lineEnd);
    // The line end of PRINT; on row 30 the whole picture moves up one text row.
    void lineEnd();
    // CLS: the picture becomes colour 0, the cells forget their characters, the
    // position goes back to row 1, column 1.
    void cls();

    // What the cells of row r (1-30) last received, CP850, trailing blanks kept.
    const std::string& cells(int row) const { return cells_[row - 1]; }

private:
    void putChar(unsigned char c);
    void forgetCells();

    Screen& screen_;
    std::array<std::string, kRows> cells_;
    int row_ = 1, column_ = 1, colour_ = 15;
    bool cursorFlag_ = false;
};

}  // namespace rt
