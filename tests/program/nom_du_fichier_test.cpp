// The name typed at the file prompt: longer than what is left of the prompt's
// row, and with accented letters, matched without regard to case.
#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"

namespace {

using harness::run;

// 33 columns: a name has 47 left on the prompt's row.
const std::string kPrompt = "Nom du fichier (sans extension): ";

// A name of `length` letters and digits, none of them a blank.
std::string longName(std::size_t length)
{
    const std::string symbols = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name += symbols[i % symbols.size()];
    return name;
}

// The row of the file prompt, 0 when it is not on the screen.
int promptRow(const harness::Run& r)
{
    for (int row = 1; row <= 30; ++row)
        if (r.row(row).starts_with(kPrompt.substr(0, 32))) return row;
    return 0;
}

bool cellIsBlank(const harness::Run& r, int row, int column)
{
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            if (r.pixel(8 * (column - 1) + dx, 16 * (row - 1) + dy) != 0) return false;
    return true;
}

// The picture of `row` shows its text: a glyph in each cell with a character
// other than a blank, nothing in the others.
void expectPictureOfText(const harness::Run& r, int row)
{
    const std::string text = r.row(row);
    for (int column = 1; column <= 80; ++column) {
        const bool blank = column > static_cast<int>(text.size()) || text[column - 1] == ' ';
        EXPECT_EQ(cellIsBlank(r, row, column), blank) << "row " << row << ", column " << column;
    }
}

class FileName : public harness::ProgramTest {
protected:
    // SPRITES/`name` (UTF-8, or any bytes), a bitmap of colour 3.
    void bitmap(const std::string& name, int width, int height)
    {
        tools::writeFile(dir.path() / "SPRITES" / name, harness::bitmap4(width, height, 3));
    }
    // The viewer shows the bitmap of that size at the top left.
    static void expectShown(const harness::Run& r, int width, int height)
    {
        ASSERT_EQ(r.status, 3) << r.errors;
        EXPECT_EQ(r.programme.largeur, width);
        EXPECT_EQ(r.programme.hauteur, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(r.pixel(x, y), 3) << x << "," << y;
    }
};

TEST_F(FileName, ANameLongerThanThePromptsRowGoesOnAtColumnOneAndOpens)
{
    const struct { std::size_t length; int width, height; } cases[] = {{60, 6, 5}, {96, 7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name = longName(c.length);
        bitmap(name + ".bmp", c.width, c.height);

        auto typing = run(dir.path(), "2" + name);
        ASSERT_EQ(typing->status, 3) << typing->errors;
        const int prompt = promptRow(*typing);
        ASSERT_GT(prompt, 0);
        ASSERT_LT(prompt, 29);
        EXPECT_EQ(typing->row(prompt), kPrompt + name.substr(0, 47));
        EXPECT_EQ(typing->row(prompt + 1), name.substr(47));
        EXPECT_EQ(typing->row(prompt + 2), "");
        for (int row : {prompt, prompt + 1, prompt + 2}) expectPictureOfText(*typing, row);

        auto opened = run(dir.path(), "2" + name + "{Enter}");
        EXPECT_EQ(opened->programme.fichier, ".\\SPRITES\\" + name + ".bmp");
        expectShown(*opened, c.width, c.height);
    }
}

TEST_F(FileName, BackspaceGoesBackAcrossTheRowBoundary)
{
    const std::string name = longName(48);
    bitmap(name + ".bmp", 6, 5);
    // Two wrong characters on the next row, three erased: back to column 79.
    const std::string keys = "2" + name.substr(0, 47) + "XY{Backspace*3}";

    auto erased = run(dir.path(), keys);
    ASSERT_EQ(erased->status, 3) << erased->errors;
    const int prompt = promptRow(*erased);
    ASSERT_GT(prompt, 0);
    EXPECT_EQ(erased->row(prompt), kPrompt + name.substr(0, 46));
    EXPECT_EQ(erased->row(prompt + 1), "");
    expectPictureOfText(*erased, prompt);
    expectPictureOfText(*erased, prompt + 1);

    auto opened = run(dir.path(), keys + name.substr(46) + "{Enter}");
    EXPECT_EQ(opened->programme.fichier, ".\\SPRITES\\" + name + ".bmp");
    expectShown(*opened, 6, 5);
}

// With 105 bitmaps listed the prompt is on row 30: the 47th character fills it
// and the screen moves up one text row, as printing does.
TEST_F(FileName, AnEntryOnRow30ScrollsTheScreenUpOneRow)
{
    for (int i = 0; i < 103; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "I%03d.BMP", i);
        bitmap(name, 2, 2);
    }
    const std::string name = longName(48);
    bitmap(name + ".bmp", 7, 9);

    auto before = run(dir.path(), "2" + name.substr(0, 46));  // up to column 79
    ASSERT_EQ(before->status, 3) << before->errors;
    ASSERT_EQ(promptRow(*before), 30);
    EXPECT_EQ(before->row(30), kPrompt + name.substr(0, 46));

    auto after = run(dir.path(), "2" + name);
    ASSERT_EQ(after->status, 3) << after->errors;
    EXPECT_EQ(after->row(27), std::string(80, '.'));
    EXPECT_EQ(after->row(28), "");
    EXPECT_EQ(after->row(29), kPrompt + name.substr(0, 47));
    EXPECT_EQ(after->row(30), name.substr(47));
    // Every row moved up one, the prompt's row but for the 47th character. The
    // free space may change between the runs: that row only says it again.
    for (int row = 1; row <= 29; ++row) {
        SCOPED_TRACE(row);
        if (after->row(row).ends_with(" octets libres")) {
            EXPECT_TRUE(before->row(row + 1).ends_with(" octets libres"));
            continue;
        }
        if (row < 29) {
            EXPECT_EQ(after->row(row), before->row(row + 1));
        }
        for (int y = 16 * (row - 1); y < 16 * row; ++y)
            for (int x = 0; x < (row < 29 ? 640 : 79 * 8); ++x)
                ASSERT_EQ(after->pixel(x, y), before->pixel(x, y + 16)) << x << "," << y;
    }
    for (int row : {29, 30}) expectPictureOfText(*after, row);

    expectShown(*run(dir.path(), "2" + name + "{Enter}"), 7, 9);
}

TEST_F(FileName, AccentedLettersMatchWithoutRegardToCase)
{
    bitmap("ÉTÉ.BMP", 6, 5);
    bitmap("GARÇON.BMP", 7, 9);
    bitmap("leçon.bmp", 255, 3);
    bitmap("BALLE.BMP", 23, 23);
    const struct { const char* typed; int width, height; } found[] = {
        {"été", 6, 5},    {"Été", 6, 5},    {"ÉTÉ", 6, 5},   {"éTé", 6, 5},     {"garçon", 7, 9},
        {"GARÇON", 7, 9}, {"Garçon", 7, 9}, {"LEÇON", 255, 3}, {"leçon", 255, 3},   {"balle", 23, 23},
        {"BaLLe", 23, 23},
    };
    for (const auto& c : found) {
        SCOPED_TRACE(c.typed);
        expectShown(*run(dir.path(), std::string("2") + c.typed + "{Enter}"), c.width, c.height);
    }
    for (const char* typed : {"ete", "ÉTE", "garcon", "lecon", "bàlle"}) {
        SCOPED_TRACE(typed);
        auto r = run(dir.path(), std::string("2") + typed + "{Enter}");
        EXPECT_EQ(r->status, 3) << r->errors;
        EXPECT_EQ(r->row(1), std::string(".\\SPRITES\\") + typed + ".bmp n'existe pas !");
    }
}

// Names that are not UTF-8 on the disk: the Latin-1 bytes of ÉTÉ, an overlong
// form of A. They are listed, and no name typed ever reaches them.
TEST_F(FileName, ANameThatIsNotUtf8IsNeverMatched)
{
    bitmap("\xC9T\xC9.BMP", 6, 5);
    bitmap("\xC1\x81.BMP", 7, 9);
    auto listing = run(dir.path(), "2");
    ASSERT_EQ(listing->status, 3) << listing->errors;
    EXPECT_GT(promptRow(*listing), 0);
    for (const char* typed : {"été", "ÉTÉ", "?t?", "a", "A", "??"}) {
        SCOPED_TRACE(typed);
        auto r = run(dir.path(), std::string("2") + typed + "{Enter}");
        EXPECT_EQ(r->status, 3) << r->errors;
        EXPECT_TRUE(r->row(1).ends_with(".bmp n'existe pas !")) << r->row(1);
    }
}

}  // namespace
