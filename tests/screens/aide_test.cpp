// The help pages: their texts, their state table, and the key that leaves them.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace {

using harness::run;

class Help : public harness::ProgramTest {};

// The colours lit in the glyph of one text cell.
std::set<int> glyphColours(const harness::Run& r, int row, int column)
{
    // Rows and columns count from 1 and a cell is 8 by 16 pixels: row 9, column 6 covers x 40 to
    // 47 and y 128 to 143. Colour 0 is left out, so a blank cell gives an empty set and a glyph in
    // one colour a set of one.
    std::set<int> colours;
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (column - 1); x < 8 * column; ++x)
            if (r.pixel(x, y) != 0) colours.insert(r.pixel(x, y));
    return colours;
}

// The rows read back start at column 1, so five blanks put the text at column 6.
std::string atColumn6(const std::string& text) { return "     " + text; }

TEST_F(Help, FirstPageShowsItsRowsAndOnlyThePromptInTheBottomBar)
{
    auto r = keys("{F1}");
    ASSERT_EQ(r->status, 3);
    EXPECT_EQ(r->row(4), "                             M E N U   D ' A I D E");
    std::string rule;
    // The dash takes several bytes in UTF-8, so it is appended as a string; the
    // count-and-character constructor used for the blanks can only repeat a single byte.
    for (int i = 0; i < 25; ++i) rule += "─";
    EXPECT_EQ(r->row(5), std::string(27, ' ') + rule);
    EXPECT_EQ(r->row(7), atColumn6("   Cet utilitaire permet d'afficher et de transformer en  SPRITES  des"));
    EXPECT_EQ(r->row(9), atColumn6("SPT(16 coul) et MSK (pour affichage transparent). Format maxi 255x255."));
    EXPECT_EQ(r->row(12), "");
    EXPECT_EQ(r->row(13), atColumn6("   Méthode pour créer des fichiers BMP 16 couleurs :"));
    EXPECT_EQ(r->row(18), atColumn6("un même programme doivent impérativement avoir la même palette !"));
    // Five blanks, 70 characters of padded text and one more blank put the arrow in column 77, the
    // cell whose colour is read below.
    EXPECT_EQ(r->row(26), atColumn6("appuyer sur <ENTRER> pour confirmation ou <ESC> pour abandonner.      ") + " ↓");
    EXPECT_EQ(r->row(29), std::string(26, ' ') + "< Appuyer sur une touche >");
    // Row 9 changes colour inside a word: "SPT" fills columns 6 to 8 and the bracket starts at 9,
    // so the two neighbouring cells pin down where the colour switches.
    EXPECT_EQ(glyphColours(*r, 9, 6), std::set<int>{13});   // "SPT"
    EXPECT_EQ(glyphColours(*r, 9, 9), std::set<int>{15});   // "(16 coul) et "
    EXPECT_EQ(glyphColours(*r, 13, 9), std::set<int>{14});
    EXPECT_EQ(glyphColours(*r, 26, 77), std::set<int>{14});
    EXPECT_EQ(glyphColours(*r, 4, 30), std::set<int>{10});
    EXPECT_EQ(r->pixel(20, 20), 0) << "the help's panel covers the menu's main panel";
    EXPECT_EQ(r->pixel(7, 7), 8) << "the menu's frame stays";
}

TEST_F(Help, SecondPageShowsItsRowsAndTheArrowUp)
{
    auto r = keys("{F1}{Down}");
    EXPECT_EQ(r->row(7), atColumn6("   Méthode pour afficher des SPRITES transparents"));
    EXPECT_EQ(r->row(12), atColumn6("1. Créer un fichier BMP avec Paint Shop Pro (max 255x255, 16 couleurs)"));
    EXPECT_EQ(r->row(19), atColumn6("5. Afficher les SPRITES :    PUT (x, y), Masque, AND"));
    EXPECT_EQ(r->row(20), atColumn6("                             PUT (x, y), sprite, OR"));
    EXPECT_EQ(r->row(26), std::string(76, ' ') + "↑");
    EXPECT_EQ(glyphColours(*r, 19, 6), std::set<int>{15});
    // Column 40 is the "x" of "PUT (x, y)", so the code sample has another colour than the
    // sentence before it.
    EXPECT_EQ(glyphColours(*r, 19, 40), std::set<int>{14});
    // The credit rows keep their pieces' colours and stay within columns 6-75.
    EXPECT_EQ(r->row(9), atColumn6("   Elle reprend la méthode classique des jeux en QuickBASIC :"));
    EXPECT_EQ(r->row(10), atColumn6("le masque posé avec AND, puis le sprite posé avec OR par-dessus."));
    EXPECT_EQ(glyphColours(*r, 9, 9), std::set<int>{13});
    EXPECT_EQ(glyphColours(*r, 9, 26), std::set<int>{15});
    EXPECT_EQ(glyphColours(*r, 10, 6), std::set<int>{13});
    // The index counts from 0, so 74 is column 75. The cells are searched rather than the row's
    // text, where accented letters take more than one byte and would shift the index.
    for (int row : {9, 10}) EXPECT_LE(r->machine.text().cells(row).find_last_not_of(' '), 74u) << row;
}

TEST_F(Help, TurningThePagesLeavesNothingOfTheOtherPage)
{
    auto page1 = keys("{F1}");
    auto page2 = keys("{F1}{Down}");
    // Borrowed from page1 or page2, which stay alive until the loop is over.
    struct Case {
        const char* keys;
        const harness::Run* same;
    };
    // The scan codes of Down, Up and F1 are 80, 72 and 59, the codes of "P", "H" and ";", so those
    // characters must act as the keys do. Up on the first page and Down on the second must change
    // nothing.
    const Case cases[] = {
        {"{F1}{Down}{Up}", page1.get()},   {"{F1}{Up}", page1.get()},          {"{F1}{Down}{Down}", page2.get()},
        {"{F1}P", page2.get()},            {"{F1}PH", page1.get()},            {";", page1.get()},
        {"{F1}{Down}{Up}{Down}", page2.get()},
    };
    for (const auto& c : cases) {
        auto r = keys(c.keys);
        EXPECT_EQ(r->status, 3) << c.keys;
        EXPECT_EQ(r->machine.screen().pixels(), c.same->machine.screen().pixels()) << c.keys;
    }
    // Without this the comparisons above would also hold if both pages looked the same.
    EXPECT_NE(page1->machine.screen().pixels(), page2->machine.screen().pixels());
}

TEST_F(Help, AnyOtherKeyLeavesAndRedrawsTheMenu)
{
    auto menu = keys("");
    // F1 opens the help from the menu, but inside the help it is a key like the others and leaves.
    for (const char* script : {"{F1}{F1}", "{F1}{Enter}", "{F1}{Down}x", "{F1}{Left}"}) {
        auto r = keys(script);
        EXPECT_EQ(r->status, 3) << script;
        EXPECT_EQ(r->host.pauses.size(), 2u) << script << ": the menu is drawn again, with its credit";
        EXPECT_EQ(r->programme.choix, 0) << script;
        EXPECT_EQ(r->machine.screen().pixels(), menu->machine.screen().pixels()) << script;
    }
}

// The key that leaves the help is not lost: a single "2" both closes the page and opens the file
// list.
TEST_F(Help, TheDigitThatLeavesCountsAsAMenuChoice)
{
    auto list = keys("{F1}2");
    EXPECT_EQ(list->programme.choix, 2);
    EXPECT_EQ(list->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");

    auto entry = keys("{F1}{Down}5");
    // Two pauses mean that the menu was drawn again before the entry opened on its bottom line.
    EXPECT_EQ(entry->host.pauses.size(), 2u);
    EXPECT_EQ(entry->row(29), "          Chemin = .\\SPRITES\\");
}

// The only pause is the one of the first menu, and the help's prompt is still on row 29: the
// program ends straight from the help page.
TEST_F(Help, EscEndsTheProgramWithoutRedrawingTheMenu)
{
    for (const char* script : {"{F1}{Esc}", "{F1}{Down}{Esc}"}) {
        auto r = keys(script);
        EXPECT_EQ(r->status, 0) << script;
        EXPECT_EQ(r->host.pauses.size(), 1u) << script;
        EXPECT_NE(r->row(29).find("< Appuyer sur une touche >"), std::string::npos) << script;
    }
}

}  // namespace
