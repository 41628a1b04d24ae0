// The file list: the names it builds, what it opens, and what it never creates; the name typed at its
// prompt, longer than what is left of the prompt's row and with accented letters, matched without
// regard to case; and the keys typed ahead of it.
#include "images/choix_fichier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "harness.h"

namespace {

using harness::run;

class FileList : public harness::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        tools::writeFile(dir.path() / "SPRITES" / "BALLE.BMP", harness::bitmap4(23, 23));
        tools::writeFile(dir.path() / "SPRITES" / "balle.msk", {1, 0, 1, 0, 0x80, 0});  // a 1x1 sprite
        tools::writeFile(dir.path() / "SPRITES" / "VIDE.BMP", {});
    }
};

TEST_F(FileList, ListsTheFilesOfTheChoiceBetweenTheTitleAndTheRule)
{
    auto r = run(dir.path(), "2");
    ASSERT_EQ(r->status, 3);
    std::string listing;
    int rule = 0;
    for (int row = 2; row <= 30 && rule == 0; ++row) {
        if (r->row(row) == std::string(80, '.')) rule = row;
        else listing += r->row(row) + "\n";
    }
    ASSERT_GT(rule, 0) << "no line of dots";
    EXPECT_NE(listing.find("BALLE.BMP"), std::string::npos) << listing;
    EXPECT_NE(listing.find("PAL.BMP"), std::string::npos) << listing;
    EXPECT_NE(listing.find("3 fichier(s)"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("balle.msk"), std::string::npos) << listing;
    EXPECT_EQ(r->row(rule + 1), "");
    EXPECT_EQ(r->row(rule + 2), "Nom du fichier (sans extension):");
}

// 200 bitmaps: the listing stops at each full screen, as dir /p does, and the
// title and the first names stay to be read; ESC at the pause ends the program.
TEST_F(FileList, ALongListingStopsAtEachFullScreen)
{
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "I%03d.BMP", i);
        tools::writeFile(dir.path() / "SPRITES" / name, harness::bitmap4(2, 2));
    }
    const std::string pause = "Appuyez sur une touche pour continuer...";
    auto first = run(dir.path(), "2");
    ASSERT_EQ(first->status, 3) << "the pause waits for a key";
    EXPECT_EQ(first->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
    EXPECT_EQ(first->row(3), " Répertoire de .\\SPRITES");
    EXPECT_TRUE(first->row(5).starts_with("BALLE.BMP       I000.BMP")) << first->row(5);
    EXPECT_EQ(first->row(30), pause);

    // Five names a row: 203 names take 41 rows, so a second screen, then the prompt.
    auto next = run(dir.path(), "2x");
    ASSERT_EQ(next->status, 3);
    EXPECT_NE(next->row(1).find("I"), std::string::npos) << "the second screen starts at the top: " << next->row(1);
    int prompt = 0;
    for (int row = 1; row <= 30; ++row)
        if (next->row(row) == "Nom du fichier (sans extension):") prompt = row;
    ASSERT_GT(prompt, 0) << "the prompt follows the last screen";
    EXPECT_EQ(next->row(prompt - 2), std::string(80, '.'));
    bool counted = false;
    for (int row = 1; row < prompt; ++row) counted |= next->row(row).find("203 fichier(s)") != std::string::npos;
    EXPECT_TRUE(counted) << "the end of the listing on the last screen";
    for (int row = 1; row <= 30; ++row) EXPECT_NE(next->row(row), pause);

    auto opened = run(dir.path(), "2xi150{Enter}");
    ASSERT_EQ(opened->status, 3) << opened->errors;
    EXPECT_EQ(opened->programme.fichier, ".\\SPRITES\\i150.bmp");
    EXPECT_EQ(opened->programme.largeur, 2);

    auto ended = run(dir.path(), "2{Esc}");
    EXPECT_EQ(ended->status, 0);
    EXPECT_EQ(ended->host.keysLeft(), 0u);

    // A listing that fits is unchanged: no pause.
    for (int i = 10; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "I%03d.BMP", i);
        std::filesystem::remove(dir.path() / "SPRITES" / name);
    }
    auto fits = run(dir.path(), "2");
    for (int row = 1; row <= 30; ++row) EXPECT_NE(fits->row(row), pause);
}

TEST_F(FileList, AnEmptyNameGoesBackToTheMenuAndOpensNothing)
{
    const auto before = dir.files();
    auto r = run(dir.path(), "2{Enter}");
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->programme.fichierChoisi, 0);
    EXPECT_EQ(r->programme.etat, 0);
    EXPECT_EQ(r->host.pauses.size(), 2u) << "the menu is drawn again";
    EXPECT_NE(r->row(4).find("M E N U   I M A G E S"), std::string::npos);
    EXPECT_EQ(dir.files(), before);
}

TEST_F(FileList, AMissingFileIsReportedAndAskedForAgainWithTheSameChoice)
{
    const auto before = dir.files();
    auto waiting = run(dir.path(), "3absent{Enter}");
    EXPECT_EQ(waiting->status, 3);
    EXPECT_EQ(waiting->row(1), ".\\SPRITES\\absent.bmp n'existe pas !");
    EXPECT_EQ(waiting->programme.etat, 0);

    auto again = run(dir.path(), "3absent{Enter}x");
    EXPECT_EQ(again->programme.choix, 3);
    EXPECT_EQ(again->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
    EXPECT_EQ(dir.files(), before) << "nothing is created to learn that a file is missing";
}

TEST_F(FileList, AnEmptyFileIsReportedAndLeftOnTheDisk)
{
    auto r = run(dir.path(), "2vide{Enter}");
    EXPECT_EQ(r->row(1), ".\\SPRITES\\vide.bmp n'existe pas !");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SPRITES" / "VIDE.BMP"));
}

TEST_F(FileList, EscAtTheMessageEndsTheProgram)
{
    auto r = run(dir.path(), "2absent{Enter}{Esc}");
    EXPECT_EQ(r->status, 0);
}

TEST_F(FileList, NamesArePathsBuiltFromTheWorkingDirectory)
{
    struct Case {
        const char* keys;
        const char* fichier;
    };
    const Case cases[] = {
        {"1balle.msk{Enter}", ".\\SPRITES\\balle.msk"},
        {"1balle.MSK{Enter}", ".\\SPRITES\\balle.MSK.spt"},
        {"1balle.spt{Enter}", ".\\SPRITES\\balle.spt.spt"},
        {"1balle{Enter}", ".\\SPRITES\\balle.spt"},
        {"2balle.bmp{Enter}", ".\\SPRITES\\balle.bmp.bmp"},
        {"2  absent{Enter}", ".\\SPRITES\\absent.bmp"},
        {"2absent  {Enter}", ".\\SPRITES\\absent  .bmp"},
        {"4 {Enter}", ".\\SPRITES\\.bmp"},
    };
    for (const auto& c : cases) {
        auto r = run(dir.path(), c.keys);
        EXPECT_EQ(r->programme.fichier, c.fichier) << c.keys;
    }
}

TEST_F(FileList, BitmapChoicesAlsoNameTheSpriteAndTheMask)
{
    auto r = run(dir.path(), "2  absent{Enter}");
    EXPECT_EQ(r->programme.fichierSpt, ".\\SPRITES\\absent.spt");
    EXPECT_EQ(r->programme.fichierMsk, ".\\SPRITES\\absent.msk");
    auto sprites = run(dir.path(), "1balle{Enter}");
    EXPECT_EQ(sprites->programme.fichierSpt, "");
}

TEST_F(FileList, AnExistingFileIsOpenedWithoutRegardToCaseForItsViewer)
{
    auto mask = run(dir.path(), "1balle.msk{Enter}");
    EXPECT_EQ(mask->programme.etat, 1);
    EXPECT_EQ(mask->programme.fichierChoisi, 1);
    EXPECT_EQ(mask->row(2), "Sprite : .\\SPRITES\\balle.msk");

    auto bitmap = run(dir.path(), "2BaLLe{Enter}");
    EXPECT_EQ(bitmap->programme.largeur, 23);
    EXPECT_EQ(bitmap->programme.hauteur, 23);
    EXPECT_FALSE(bitmap->machine.file1().isOpen());
}

TEST_F(FileList, AChosenBitmapTooShortForItsHeaderIsRefusedNamingIt)
{
    auto bytes = harness::bitmap4(4, 4);
    bytes.resize(100);  // the colour table is cut short
    tools::writeFile(dir.path() / "SPRITES" / "COURT.BMP", bytes);
    auto r = run(dir.path(), "2court{Enter}");
    EXPECT_EQ(r->status, 3) << "the message waits for a key";
    EXPECT_EQ(r->row(1), ".\\SPRITES\\court.bmp :");
    EXPECT_TRUE(r->row(2).starts_with("  fichier tronqué")) << r->row(2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SPRITES" / "COURT.BMP"));
}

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

class MenuKeys : public harness::ProgramTest {};

TEST_F(MenuKeys, AKeyTypedAheadOfTheFileListIsTakenByTheLineEntry)
{
    // After "2" the file list reads a line: keys typed ahead are not flushed there.
    auto r = run(dir.path(), "2{ahead}x{Enter}");
    EXPECT_EQ(r->programme.fichier, ".\\SPRITES\\x.bmp");
}

}  // namespace
