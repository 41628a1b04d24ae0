// The SCREEN 12 machine the routines run on: QuickBASIC's statements and
// functions over one picture, one keyboard buffer and file number 1. It knows
// no routine, and does not know which host shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "machine/host.h"
#include "machine/image_array.h"
#include "machine/int_array.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text_layer.h"
#include "system/dos_path.h"
#include "system/file1.h"

namespace rt {

// The register record of CALL INTERRUPT.
struct Regs {
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

class Machine {
public:
    // Relative DOS paths start from `base`.
    Machine(Host& host, std::filesystem::path base);

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    const TextLayer& text() const { return text_; }
    File1& file1() { return file1_; }

    // SCREEN 12: the picture cleared, the standard colours, white text at row 1, column 1.
    void screen12();

    // Text: CLS, COLOR, LOCATE, PRINT, PRINT USING "###".
    void cls() { text_.cls(); }
    void color(int colour) { text_.color(colour); }
    void locate(int row, int column) { text_.locate(row, column); }
    void locate(int row, int column, int cursor);
    void print(std::string_view dos, bool lineEnd = true) { text_.print(dos, lineEnd); }
    void printUsing3(long value, bool lineEnd);

    // Graphics: PSET, POINT, LINE, LINE ,,B and ,,BF, GET and PUT.
    void pset(int x, int y, int colour) { screen_.pset(x, y, colour); }
    int point(int x, int y) const { return screen_.point(x, y); }
    void line(int x1, int y1, int x2, int y2, int colour) { screen_.line(x1, y1, x2, y2, colour); }
    void box(int x1, int y1, int x2, int y2, int colour) { screen_.box(x1, y1, x2, y2, colour); }
    void fillBox(int x1, int y1, int x2, int y2, int colour) { screen_.fillBox(x1, y1, x2, y2, colour); }
    void get(int x1, int y1, int x2, int y2, IntArray& array) { getImage(screen_, x1, y1, x2, y2, array); }
    void put(int x, int y, const IntArray& array, PutMode mode) { putImage(screen_, x, y, array, mode); }

    // INKEY$: never waits.
    std::string inkey();
    // A poll that is part of a wait for a key: with the buffer empty the host
    // may sleep or press the next scripted key first. It may still return "".
    std::string inkeyWaiting();
    // SLEEP n: ended early by a key, which stays to be read; 0 waits for a key.
    void sleep(int seconds);
    // A key, or "" once `milliseconds` (at least 1) have passed without one;
    // a headless run presses its next key instead (see Host::waitForInputUntil).
    std::string inkeyWithin(int milliseconds);
    // INPUT "prompt", variable: no question mark; the line typed up to Enter,
    // with Backspace to erase and ESC to start the line again. A line longer
    // than its row goes on at column 1 of the next (the screen scrolls on row
    // 30), and Backspace goes back across rows. Keys past kLongestLine
    // characters are ignored, as QuickBASIC's INPUT takes no more.
    static constexpr std::size_t kLongestLine = 255;
    std::string input(std::string_view prompt);

    // File number 1 and the disk, by DOS path.
    void open(std::string_view dosPath) { file1_.open(paths_.toHost(dosPath), std::string(dosPath)); }
    // The length of a regular file, or nothing when there is none: a look that creates nothing.
    std::optional<std::uintmax_t> fileLength(std::string_view dosPath) const;
    // KILL
    void kill(std::string_view dosPath);
    // Elements 0 to count-1 of `array` as 16-bit words, low byte first: the whole
    // file, written safely (see system/safe_write.h). Throws WriteFailure on failure.
    void writeWords(std::string_view dosPath, const IntArray& array, long count);
    // SHELL: only "dir PATH /w" is known; its output is printed from the text
    // position on. A listing that would scroll the screen stops at each full
    // screen, as DOS's dir /p does: a key shows the next screen, ESC ends the program.
    void shell(std::string_view commandLine);
    const DosPaths& paths() const { return paths_; }

    // CALL INTERRUPT &H10 with AX = &H1010: colour register BX gets red DH,
    // green CH, blue CL (six bits each). Other functions do nothing.
    void interrupt10(const Regs& regs);

    // The window's title after the program's name: `dos`, in CP850.
    void setTitle(std::string_view dos);

    // END
    [[noreturn]] void end();

    // After a failure: the message on the screen, and the host's last look.
    void showFailure(std::string_view utf8Message);

private:
    Frame frame() const;

    Host& host_;
    Screen screen_;
    TextLayer text_{screen_};
    Keyboard keyboard_;
    File1 file1_;
    DosPaths paths_;
    std::optional<std::pair<int, int>> inputCursor_;
};

}  // namespace rt
