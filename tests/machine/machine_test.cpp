// The machine: INPUT's line editing, interrupt 10h's colour registers, and file 1 and the disk.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "system/failure.h"
#include "system/safe_write.h"
#include "temp_folder.h"

namespace {

// The headless host, keeping the cursor cell each wait for a key shows.
class CursorHost : public rt::HeadlessHost {
public:
    using rt::HeadlessHost::HeadlessHost;
    void waitForInput(const rt::Frame& frame, rt::Keyboard& keyboard) override
    {
        // The cell is noted before the base class handles the wait, so the list keeps the order of
        // the waits and its last entry is the cursor shown just before the final key.
        cursors.push_back(frame.inputCursor);
        rt::HeadlessHost::waitForInput(frame, keyboard);
    }
    // Pairs are row, then column, both counted from 1.
    std::vector<std::optional<std::pair<int, int>>> cursors;
};

// A machine on the headless host, its disk a folder of its own.
struct Scripted {
    explicit Scripted(std::string_view script = "") : host(rt::parseKeyScript(script)) { machine.screen12(); }
    // Members are built in the order they are declared: machine is built from host and from the
    // folder's path, so it has to stay last.
    TempFolder folder;
    CursorHost host;
    rt::Machine machine{host, folder.path()};
};

// A text cell is 8 by 16 pixels and rows and columns count from 1, so row 5, column 3 covers x 16
// to 23 and y 64 to 79. Blank means that all of its pixels have colour 0.
bool cellIsBlank(const rt::Screen& screen, int row, int column)
{
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            if (screen.at(8 * (column - 1) + dx, 16 * (row - 1) + dy) != 0) return false;
    return true;
}

TEST(MachineInput, LineEditing)
{
    // The third Backspace after "ab" has nothing left to erase and must leave the prompt alone.
    // Left, F1, Del and Up add nothing to the line. The script is UTF-8 while the line holds code
    // page 437 bytes, so the two bytes C3 A9 come back as the single byte 82.
    const struct { const char* script; std::string line; } cases[] = {
        {"abc{Enter}", "abc"},
        {"abc{Backspace}d{Enter}", "abd"},
        {"ab{Backspace}{Backspace}{Backspace}c{Enter}", "c"},
        {"{Backspace}a{Enter}", "a"},
        {"abc{Esc}xy{Enter}", "xy"},
        {"abc{Esc}{Enter}", ""},
        {"a{Left}{F1}{Del}{Up}b{Enter}", "ab"},
        {"\xC3\xA9t\xC3\xA9{Enter}", "\x82t\x82"},
        {"{Enter}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Scripted run(c.script);
        run.machine.locate(5, 3);
        EXPECT_EQ(run.machine.input("> "), c.line);
        const std::string shown = "> " + c.line;
        // Starting at column 3 leaves two blanks, then the shown text and its padding fill the
        // other 78 of the 80 columns.
        EXPECT_EQ(run.machine.text().cells(5), "  " + shown + std::string(78 - shown.size(), ' '));
        // What was erased is gone from the picture too.
        for (int column = 3 + static_cast<int>(shown.size()); column <= 12; ++column)
            EXPECT_TRUE(cellIsBlank(run.machine.screen(), 5, column)) << "column " << column;
        EXPECT_EQ(run.machine.text().row(), 6);
        EXPECT_EQ(run.machine.text().column(), 1);
    }
}

TEST(MachineInput, APromptThatFillsTheRowStillLetsTheUserTypeAndErase)
{
    // Both scripts end in "ac", one by erasing a single character, the other by clearing the whole
    // line with Esc.
    for (const char* script : {"ab{Backspace}c{Enter}", "zz{Esc}ac{Enter}"}) {
        SCOPED_TRACE(script);
        Scripted run(script);
        run.machine.locate(10, 1);
        std::string line;
        EXPECT_NO_THROW(line = run.machine.input(std::string(80, '?')));
        EXPECT_EQ(line, "ac");
    }
}

// The text may be at most 80 characters: for a longer one the unsigned subtraction wraps round to
// a huge count and std::string throws.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The prompt takes 78 columns of row 5: the third character goes to row 6, and
// Backspace comes back up to row 5.
TEST(MachineInput, ALongLineGoesOnAtColumnOneOfTheNextRowAndBackspaceComesBack)
{
    Scripted run("abc{Backspace}{Backspace}{Backspace}x{Enter}");
    run.machine.locate(5, 1);
    const std::string prompt(78, 'P');
    EXPECT_EQ(run.machine.input(prompt), "x");
    using Cell = std::optional<std::pair<int, int>>;
    // One cell for each of the eight keys, taken before the key acts: a, b and c move the cursor
    // from 5,79 over 5,80 and 6,1 to 6,2, three Backspaces take it back the same way, and x leaves
    // it at 5,80 for Enter.
    const std::vector<Cell> cursors = {Cell({5, 79}), Cell({5, 80}), Cell({6, 1}), Cell({6, 2}),
                                       Cell({6, 1}),  Cell({5, 80}), Cell({5, 79}), Cell({5, 80})};
    EXPECT_EQ(run.host.cursors, cursors);
    EXPECT_EQ(run.machine.text().cells(5), prompt + "x ");
    EXPECT_EQ(run.machine.text().cells(6), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) EXPECT_TRUE(cellIsBlank(run.machine.screen(), 6, column)) << column;
    EXPECT_TRUE(cellIsBlank(run.machine.screen(), 5, 80));
    // The line had reached row 6 but ends on row 5, so Enter goes to row 6 and not to row 7.
    EXPECT_EQ(run.machine.text().row(), 6);
    EXPECT_EQ(run.machine.text().column(), 1);
}

// The prompt takes 79 columns of row 5, the line starts in column 80.
TEST(MachineInput, EnterMovesToTheRowAfterTheLastRowOfTheLine)
{
    // One character fills column 80 and the cursor wraps to row 6, yet Enter adds no second row.
    // With 81 characters, 1 stands on row 5 and 80 fill row 6, so Enter gives row 7; the 82nd
    // stands on row 7 and makes it 8.
    const struct { std::string typed; int row; } cases[] = {
        {"", 6}, {"a", 6}, {"ab", 7}, {std::string(81, 'x'), 7}, {std::string(82, 'x'), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        Scripted run(c.typed + "{Enter}");
        run.machine.locate(5, 1);
        EXPECT_EQ(run.machine.input(std::string(79, 'P')), c.typed);
        EXPECT_EQ(run.machine.text().row(), c.row);
        EXPECT_EQ(run.machine.text().column(), 1);
    }
}

// On row 30 a full row scrolls the picture up one text row, as printing does,
// and ESC still blanks the whole line, on both rows. Enter on row 30 scrolls
// once more, as before.
TEST(MachineInput, ALineOnTheLastRowScrollsTheScreenAndEscClearsItAcrossRows)
{
    const std::string typed(90, 'x');
    // The prompt and 78 x's fill row 30 and scroll once; the other 12 x's leave the cursor at
    // column 13. Enter scrolls again, so "haut" climbs from row 29 to 27. With Esc the line
    // restarts on row 29, where its prompt now is, and Enter just steps down to row 30, so "haut"
    // stays on 28.
    const struct { std::string keys, line; int top; std::vector<std::string> below; std::pair<int, int> cursor; } cases[] = {
        {typed, typed, 27, {"> " + typed.substr(0, 78), typed.substr(78), ""}, {30, 13}},
        {typed + "{Esc}ok", "ok", 28, {"> ok", ""}, {29, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Scripted run(c.keys + "{Enter}");
        run.machine.locate(29, 1);
        // A marker on the row above the prompt: where it ends up tells how many times the screen
        // scrolled.
        run.machine.print("haut", false);
        run.machine.locate(30, 1);
        EXPECT_EQ(run.machine.input("> "), c.line);
        EXPECT_EQ(run.host.cursors.back(), std::make_optional(c.cursor)) << "the cursor before Enter";
        const rt::TextLayer& text = run.machine.text();
        EXPECT_EQ(text.cells(c.top), padded("haut")) << "the row above moved up with the line";
        EXPECT_FALSE(cellIsBlank(run.machine.screen(), c.top, 1)) << "and its picture";
        for (std::size_t i = 0; i < c.below.size(); ++i) {
            const int row = c.top + 1 + static_cast<int>(i);
            EXPECT_EQ(text.cells(row), padded(c.below[i])) << "row " << row;
            for (int column = static_cast<int>(c.below[i].size()) + 1; column <= 80; ++column)
                EXPECT_TRUE(cellIsBlank(run.machine.screen(), row, column)) << row << ", " << column;
        }
        EXPECT_EQ(text.row(), 30);
        EXPECT_EQ(text.column(), 1);
    }
}

// QuickBASIC's INPUT takes 255 characters; the keys past them are ignored,
// Backspace and Enter still work.
TEST(MachineInput, TheLineStopsAt255Characters)
{
    // Of the 300 x's 255 are kept. Backspace makes room for one character, which y takes, and z is
    // ignored.
    Scripted run(std::string(300, 'x') + "{Backspace}yz{Enter}");
    run.machine.locate(1, 1);
    const std::string line = run.machine.input("");
    EXPECT_EQ(line, std::string(254, 'x') + "y");
    // 255 characters from row 1, column 1 fill three rows of 80 and leave 15 for row 4.
    EXPECT_EQ(run.machine.text().cells(4), padded(std::string(14, 'x') + "y"));
    EXPECT_EQ(run.machine.text().row(), 5);
}

TEST(MachineInterrupt10, SetsAColourRegisterFromDhChCl)
{
    // Takes colours from 0 to 255 and packs them as 6-bit values: 64 * green puts green / 4 into
    // CH, and 64 * red does the same for DH. The low two bits of green spill into the top of CL:
    // green 7 and blue 8 give 450, which is CH 1 and CL 194, and the low six bits of CL are the
    // expected blue, 2.
    const auto regsFor = [](int index, int red, int green, int blue) {
        return rt::Regs{0x1010, static_cast<std::int16_t>(index), static_cast<std::int16_t>(64 * green + blue / 4),
                        static_cast<std::int16_t>(64 * red)};
    };
    const struct { rt::Regs regs; int index; rt::Rgb6 colour; } cases[] = {
        {regsFor(3, 50, 100, 200), 3, {12, 25, 50}},
        {regsFor(4, 0, 7, 8), 4, {0, 1, 2}},
        {regsFor(15, 255, 255, 255), 15, {63, 63, 63}},
        {regsFor(0, 255, 0, 0), 0, {63, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Scripted run;
        // The whole palette is compared, so a change to another register fails the test too.
        rt::Palette expected = rt::standardPalette();
        expected[c.index] = c.colour;
        run.machine.interrupt10(c.regs);
        EXPECT_EQ(run.machine.screen().palette(), expected);
    }
}

TEST(MachineInterrupt10, OtherFunctionsAndRegistersChangeNothing)
{
    // The first three differ from 1010h in AL or AH. The others name a register outside 0 to 15;
    // 0x0103 has 3 in its low byte, so it shows that all of BX counts and not just BL.
    const rt::Regs cases[] = {
        {0x1000, 3, 0x3F3F, 0x3F00}, {0x1012, 3, 0x3F3F, 0x3F00}, {0x0010, 3, 0x3F3F, 0x3F00},
        {0x1010, 16, 0x3F3F, 0x3F00}, {0x1010, -1, 0x3F3F, 0x3F00}, {0x1010, 0x0103, 0x3F3F, 0x3F00},
    };
    for (const auto& regs : cases) {
        Scripted run;
        // An unchanged version shows that the call did not even count as a change to the screen.
        const std::uint64_t version = run.machine.screen().version();
        run.machine.interrupt10(regs);
        EXPECT_EQ(run.machine.screen().palette(), rt::standardPalette()) << regs.ax << " " << regs.bx;
        EXPECT_EQ(run.machine.screen().version(), version);
    }
}

class MachineDisk : public ::testing::Test {
protected:
    // The literal is split after \x12 because the hex escape would otherwise swallow the letters
    // A, B and C as digits.
    void SetUp() override { run.folder.write("Data/Sprite.bin", std::string("\x34\x12" "ABC\xFF\xFF", 7)); }
    // The failure the call ends in, or "" when it does not fail.
    template <typename F> static std::string failureOf(F call)
    {
        // Just rt::ServiceFailure is turned into text; an exception of an unrelated type passes
        // through and fails the test.
        try {
            call();
        } catch (const rt::ServiceFailure& failure) {
            return failure.what();
        }
        return "";
    }
    Scripted run;
};

TEST_F(MachineDisk, File1ReadsBytesAndWords)
{
    // The path differs from the one on disk in its letter case and its separators and must still
    // find Data/Sprite.bin.
    run.machine.open(".\\DATA\\sprite.BIN");
    rt::File1& file = run.machine.file1();
    EXPECT_EQ(file.length(), 7);
    EXPECT_EQ(file.position(), 0);
    // The low byte comes first: 34 12 reads as 0x1234. Words are signed, so FF FF further on reads
    // as -1.
    EXPECT_EQ(file.readWord(), 0x1234);
    EXPECT_EQ(file.read(3), "ABC");
    EXPECT_EQ(file.position(), 5);
    EXPECT_EQ(file.readWord(), -1);
    EXPECT_EQ(file.position(), 7);
    // Reading no bytes at the very end is not a failure.
    EXPECT_EQ(file.read(0), "");
}

// Small reads are served from a block read ahead, large ones straight from the
// file: whatever the mix of sizes and seeks, each gives the file's bytes.
TEST_F(MachineDisk, File1GivesTheFilesBytesWhateverTheReadsAndSeeks)
{
    std::string bytes(10000, '\0');
    // i * 7 alone would repeat every 256 bytes; adding i / 251 makes byte 256 a 1 where byte 0 is
    // 0, so a block taken from the wrong offset shows.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    run.folder.write("Data/Big.bin", bytes);
    run.machine.open(".\\DATA\\BIG.BIN");
    rt::File1& file = run.machine.file1();
    // A seek of -1 means to read on from where the last step stopped. The steps go over 4096 in a
    // small read, jump back, end exactly at byte 10000, read the whole file at once and read
    // nothing.
    const struct { long seek; long count; } steps[] = {
        {-1, 14}, {-1, 40}, {4090, 20}, {-1, 5000}, {100, 3}, {-1, 2}, {9990, 10}, {0, 10000}, {4096, 0}, {5000, 4095},
    };
    for (const auto& step : steps) {
        if (step.seek >= 0) file.seek(step.seek);
        const long at = file.position();
        SCOPED_TRACE(std::to_string(step.count) + " from " + std::to_string(at));
        EXPECT_EQ(file.read(step.count), bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(step.count)));
        EXPECT_EQ(file.position(), at + step.count);
    }
    file.seek(9998);
    // The casts to unsigned char keep a byte above 7F from being sign-extended over the other one:
    // here 89 and 90 make 0x9089, a negative word.
    EXPECT_EQ(file.readWord(), static_cast<std::int16_t>(static_cast<unsigned char>(bytes[9998]) |
                                                         static_cast<unsigned char>(bytes[9999]) << 8));
    file.close();
}

TEST_F(MachineDisk, ReadingPastTheEndFailsNamingTheFile)
{
    // One byte past the end, a word with a single byte left, more than the whole file, and a
    // negative count.
    const struct { long before; bool word; long count; } cases[] = {{7, false, 1}, {6, true, 0}, {0, false, 8}, {0, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.word ? " then a word" : " then " + std::to_string(c.count)));
        run.machine.open(".\\DATA\\sprite.BIN");
        run.machine.file1().read(c.before);
        // The casts to void give both branches of the conditional the same type, as one reads a
        // number and the other a string.
        const std::string message = failureOf([&] { c.word ? (void)run.machine.file1().readWord() : (void)run.machine.file1().read(c.count); });
        EXPECT_NE(message.find(".\\DATA\\sprite.BIN"), std::string::npos) << message;
        run.machine.file1().close();
    }
}

TEST_F(MachineDisk, OpeningWhatIsNoFileFailsNamingItAndCreatesNothing)
{
    const auto before = run.folder.entries();
    // A missing file, a missing folder and a folder. The message must hold the path as the caller
    // wrote it.
    for (const char* path : {".\\DATA\\ABSENT.BIN", ".\\NOWHERE\\X.BIN", ".\\DATA"}) {
        const std::string message = failureOf([&] { run.machine.open(path); });
        EXPECT_NE(message.find(path), std::string::npos) << path << ": " << message;
        EXPECT_FALSE(run.machine.file1().isOpen()) << path;
    }
    EXPECT_EQ(run.folder.entries(), before);
}

TEST_F(MachineDisk, FileLengthLooksWithoutCreating)
{
    const auto before = run.folder.entries();
    // A folder, a missing file or folder and an empty path give no length rather than a failure.
    const struct { const char* path; std::optional<std::uintmax_t> length; } cases[] = {
        {".\\data\\SPRITE.BIN", 7}, {".\\DATA", std::nullopt}, {".\\DATA\\ABSENT.BIN", std::nullopt},
        {".\\NOWHERE\\X.BIN", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(run.machine.fileLength(c.path), c.length) << c.path;
    EXPECT_EQ(run.folder.entries(), before);
}

TEST_F(MachineDisk, KillDeletesAFileAndNothingElse)
{
    run.folder.write("Data/Old.spt", "x");
    run.machine.kill(".\\data\\OLD.SPT");
    EXPECT_FALSE(std::filesystem::exists(run.folder.path() / "Data" / "Old.spt"));
    for (const char* path : {".\\DATA", ".\\DATA\\ABSENT.SPT"}) {
        const auto before = run.folder.entries();
        // failureOf gives "" when nothing fails, and the path is not found in that, so a kill that
        // quietly succeeds fails here too.
        EXPECT_NE(failureOf([&] { run.machine.kill(path); }).find(path), std::string::npos) << path;
        EXPECT_EQ(run.folder.entries(), before) << path;
    }
}

TEST_F(MachineDisk, WriteWordsWritesTheWholeFileLowByteFirst)
{
    // The 2 is the highest index, not the size: the array has elements 0 to 2.
    rt::IntArray words(2);
    words[0] = 0x1234, words[1] = -2, words[2] = 7;
    run.machine.writeWords(".\\data\\NEW.SPT", words, 2);
    run.machine.writeWords(".\\DATA\\sprite.bin", words, 4);  // past the array's end: zeros
    // Two words make 4 bytes, and a new file keeps the letter case it was given.
    EXPECT_EQ(run.folder.entries().count("Data/NEW.SPT 4"), 1u);
    std::ifstream in(run.folder.path() / "Data" / "Sprite.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four words replace the old 7 bytes: -2 is stored as FE FF, and the fourth word is the zero
    // past the array. The length 8 is given because the text contains zero bytes.
    EXPECT_EQ(bytes, std::string("\x34\x12\xFE\xFF\x07\x00\x00\x00", 8));
    EXPECT_THROW(run.machine.writeWords(".\\DATA", words, 1), rt::WriteFailure);
}

}  // namespace
