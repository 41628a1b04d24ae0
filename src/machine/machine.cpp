/*
 * Carries out BASIC-style statements on one picture, one text position, one keyboard buffer and
 * file number 1, and hands the host a frame whenever it needs keys or time. Text goes through
 * text_, which paints into screen_, so a frame shows what has been printed. The routines that wait
 * for a key first call host_.look, and turn to a waiting call only while keyboard_ is empty. input
 * and shell are built on inkeyWaiting; a failed kill and end() leave as exceptions.
 */
#include "machine/machine.h"

#include <algorithm>
#include <system_error>

#include "machine/basic_text.h"
#include "system/cp850.h"
#include "system/dir_command.h"
#include "system/failure.h"
#include "system/safe_write.h"

namespace rt {

Machine::Machine(Host& host, std::filesystem::path base) : host_(host), paths_(std::move(base)) {}

Frame Machine::frame() const { return Frame{screen_, inputCursor_}; }

void Machine::screen12()
{
    // The registers are set anew because interrupt10 may have changed them, and cls clears the
    // pixels but leaves the palette alone.
    const Palette standard = standardPalette();
    for (int i = 0; i < 16; ++i) screen_.setRegister(i, standard[i]);
    text_.cls();
    text_.color(15);
    text_.setCursorFlag(false);
}

void Machine::locate(int row, int column, int cursor)
{
    text_.locate(row, column);
    text_.setCursorFlag(cursor != 0);
}

void Machine::printUsing3(long value, bool lineEnd) { print(using3(value), lineEnd); }

std::string Machine::inkey()
{
    host_.look(frame(), keyboard_);
    return keyboard_.pop();
}

std::string Machine::inkeyWaiting()
{
    host_.look(frame(), keyboard_);
    if (keyboard_.empty()) host_.waitForInput(frame(), keyboard_);
    return keyboard_.pop();
}

void Machine::sleep(int seconds)
{
    host_.look(frame(), keyboard_);
    // A key already waiting ends the sleep at once and stays in the buffer, since nothing here
    // pops it.
    if (!keyboard_.empty()) return;
    if (seconds > 0) {
        host_.pause(frame(), keyboard_, seconds);
        return;
    }
    while (keyboard_.empty()) host_.waitForInput(frame(), keyboard_);
}

std::string Machine::inkeyWithin(int milliseconds)
{
    host_.look(frame(), keyboard_);
    if (keyboard_.empty()) host_.waitForInputUntil(frame(), keyboard_, std::max(milliseconds, 1));
    return keyboard_.pop();
}

std::string Machine::input(std::string_view prompt)
{
    print(prompt, false);
    if (text_.column() > kColumns) text_.lineEnd();  // the line starts where a character would go
    std::string line;
    // startRow can change, because a scroll moves the start of the line up with the picture;
    // startColumn holds for the whole input.
    int startRow = text_.row();
    const int startColumn = text_.column();
    // The cell of character i of the line, the cursor's when i is the length.
    const auto cell = [&](std::size_t i) {
        // With startColumn 75, i = 10 gives offset 84, so row startRow + 1 and column 5.
        const int offset = startColumn - 1 + static_cast<int>(i);
        return std::pair{startRow + offset / kColumns, offset % kColumns + 1};
    };
    // Blanks the characters from `keep` on, across rows, and puts the cursor there.
    const auto eraseFrom = [&](std::size_t keep) {
        // The blanks cover only cells already typed in, and a blank in column 80 leaves the wrap
        // pending, so erasing never scrolls and startRow stays right.
        const auto [row, column] = cell(keep);
        locate(row, column);
        print(std::string(line.size() - keep, ' '), false);
        locate(row, column);
        line.resize(keep);
    };
    for (;;) {
        inputCursor_ = {text_.row(), text_.column()};
        const std::string key = inkeyWaiting();
        // Cleared as soon as the poll returns, so that later frames carry no input cursor until
        // the next poll.
        inputCursor_.reset();
        if (key.size() != 1) continue;  // no key yet, or an extended key
        const auto c = static_cast<unsigned char>(key[0]);
        if (c == code::Enter) break;
        if (c == code::Esc) {
            eraseFrom(0);
        } else if (c == code::Backspace) {
            eraseFrom(line.empty() ? 0 : line.size() - 1);
        } else if (c >= 32 && line.size() < kLongestLine) {
            line += static_cast<char>(c);
            print(key, false);
            // A full row sends the cursor to the next one at once, so that it is
            // always on a cell; on row 30 the screen scrolls as printing does.
            if (text_.column() > kColumns) {
                if (text_.row() == kRows) --startRow;
                text_.lineEnd();
            }
        }
    }
    // The next row, unless a full row has just taken the cursor there.
    if (line.empty() || text_.column() != 1) text_.lineEnd();
    return line;
}

std::optional<std::uintmax_t> Machine::fileLength(std::string_view dosPath) const
{
    const auto host = paths_.toHost(dosPath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(host, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(host, error);
    if (error) return std::nullopt;
    return size;
}

void Machine::kill(std::string_view dosPath)
{
    // KILL deletes files only, never a folder.
    const auto host = paths_.toHost(dosPath);
    std::error_code error;
    // The tests run left to right, so remove is reached only for a regular file; a false result
    // and an error both become a ServiceFailure.
    if (!std::filesystem::is_regular_file(host, error) || !std::filesystem::remove(host, error) || error)
        throw ServiceFailure("Impossible de supprimer " + cp850ToUtf8(dosPath));
}

void Machine::writeWords(std::string_view dosPath, const IntArray& array, long count)
{
    writeWholeFile(paths_.toHost(dosPath), wordBytes(array, count));
}

void Machine::shell(std::string_view commandLine)
{
    for (const auto& line : runCommandLine(paths_, commandLine)) {
        // The rows the line takes; its line end must not leave the last row.
        const int rows = std::max<int>(1, static_cast<int>((line.size() + kColumns - 1) / kColumns));
        // An empty line still counts as one row, 80 characters take one and 81 take two. On row 29
        // a one-row line is printed and its end moves to row 30; on row 30 it pauses first.
        if (text_.row() + rows - 1 >= kRows) {
            print("Appuyez sur une touche pour continuer...", false);
            std::string key;
            while (key.empty()) key = inkeyWaiting();
            if (key == std::string(1, code::Esc)) end();
            cls();
        }
        print(line, true);
    }
}

void Machine::interrupt10(const Regs& regs)
{
    if (static_cast<std::uint16_t>(regs.ax) != 0x1010) return;
    const auto high = [](std::int16_t r) { return static_cast<std::uint8_t>(static_cast<std::uint16_t>(r) >> 8); };
    const auto low = [](std::int16_t r) { return static_cast<std::uint8_t>(static_cast<std::uint16_t>(r) & 0xFF); };
    if (regs.bx < 0 || regs.bx > 15) return;  // SCREEN 12 shows only registers 0-15
    // Each component keeps its low six bits: DX = 7F00 hex has the high byte 127 and gives red 63.
    screen_.setRegister(regs.bx, {static_cast<std::uint8_t>(high(regs.dx) & 63),
                                            static_cast<std::uint8_t>(high(regs.cx) & 63),
                                            static_cast<std::uint8_t>(low(regs.cx) & 63)});
}

void Machine::setTitle(std::string_view dos) { host_.title("sprite12 - " + cp850ToUtf8(dos)); }

void Machine::end() { throw ProgramEnd{0}; }

void Machine::showFailure(std::string_view utf8Message)
{
    if (text_.column() != 1) text_.lineEnd();
    for (std::string_view rest = utf8Message; !rest.empty();) {
        // Without a newline find gives npos, which min turns into the length of the rest. For ab,
        // newline, cd the first pass prints ab and drops 3 characters, the second prints cd and
        // empties the rest.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        text_.print(utf8ToCp850(rest.substr(0, end)), true);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    host_.showFailure(frame());
}

}  // namespace rt
