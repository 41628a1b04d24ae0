// The working-directory entry on the menu's bottom line.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

using harness::run;

class Entry : public harness::ProgramTest {};

// The directory a run starts with, and the one an entry left empty gives back. It ends with a
// backslash, as the directories typed do once accepted.
const std::string kDefault = ".\\SPRITES\\";

TEST_F(Entry, WhatIsTypedBecomesTheWorkingDirectory)
{
    struct Case {
        const char* keys;
        std::string chemin;
    };
    // A backslash is added only where the typed text lacks one, so "jeux" and "jeux\" give the
    // same result. F1, Up and the slash add nothing to the "x". Ctrl+Left does get through, as a
    // NUL and an "s"; the length of 3 keeps that NUL in the expected string.
    const Case cases[] = {
        {"5{Enter}", kDefault},
        {"5jeux{Enter}", "jeux\\"},
        {"5jeux\\{Enter}", "jeux\\"},
        {"5c:\\qb45\\jeux{Enter}", "c:\\qb45\\jeux\\"},
        {"5a-b_c.d{Enter}", "a-b_c.d\\"},
        {"5AB c{Enter}", "c\\"},                          // capitals and the blank are dropped
        {"5{Backspace}{Backspace}{Enter}", kDefault},
        {"5ab{Backspace}{Backspace}{Enter}", kDefault},
        {"5ab{Backspace}c{Enter}", "ac\\"},
        {"5x{F1}{Up}/{Enter}", "x\\"},
        {"5{Ctrl+Left}{Enter}", std::string("\0s\\", 3)},  // scan code 115 is the code of "s"
    };
    for (const auto& c : cases) {
        auto r = keys(c.keys);
        EXPECT_EQ(r->status, 3) << c.keys;
        EXPECT_EQ(r->programme.chemin, c.chemin) << c.keys;
    }
}

TEST_F(Entry, TheSetUpShowsTheDirectoryInYellowWithAnInvertedMark)
{
    auto r = keys("5");
    EXPECT_EQ(r->row(29), "          Chemin = .\\SPRITES\\");
    EXPECT_EQ(r->machine.text().colour(), 15);
    // The same text on a blank bar, then the 9x16 block at (151,448) inverted.
    rt::HeadlessHost host{{}};
    rt::Machine bar{host, dir.path()};
    bar.locate(29, 11);
    bar.color(14);
    bar.print("Chemin = .\\SPRITES\\", false);
    // The columns checked reach past both sides of the mark, so an inversion that is too wide
    // fails too.
    for (int y = 448; y <= 463; ++y)
        for (int x = 140; x <= 170; ++x) {
            const int plain = bar.screen().at(x, y);
            // The directory's first character is in column 20, x 152 to 159, and the mark starts
            // one pixel before it. Inside, yellow 14 becomes 1 and the background 0 becomes 15.
            const bool mark = x >= 151 && x <= 159;
            ASSERT_EQ(r->pixel(x, y), mark ? 15 - plain : plain) << "(" << x << "," << y << ")";
        }
}

TEST_F(Entry, TheFirstCharacterOrBackspaceClearsTheOldDirectoryAndTheMark)
{
    for (const char* script : {"5x", "5{Backspace}"}) {
        auto r = keys(script);
        EXPECT_EQ(r->row(29), std::string("          Chemin =") + (script[1] == 'x' ? " x" : "")) << script;
        for (int x = 151; x <= 159; ++x) {
            // The typed "x" is drawn from x 152 on, which leaves only column 151 to check for a
            // trace of the mark. After Backspace the cell is empty and all nine columns are
            // checked.
            if (script[1] == 'x' && x >= 152) break;  // the cell of the character typed
            for (int y = 448; y <= 463; ++y) ASSERT_EQ(r->pixel(x, y), 0) << script << " (" << x << "," << y << ")";
        }
    }
}

TEST_F(Entry, FiftyKeysAtMostTheNextEndsTheEntryUnused)
{
    const std::string fifty(50, 'a');
    // The 51st key closes the entry whatever it is and is dropped: Backspace deletes nothing, "b"
    // is not added, and the "2" after it goes to the menu. Esc in that place still ends the
    // program.
    for (const std::string last : {"b", "{Backspace}", "B", "{Enter}"}) {
        auto r = keys("5" + fifty + last + "2");
        EXPECT_EQ(r->programme.chemin, fifty + "\\") << last;
        EXPECT_EQ(r->programme.choix, 2) << last << ": the menu reads the next key";
    }
    auto esc = keys("5" + fifty + "{Esc}");
    EXPECT_EQ(esc->status, 0);
}

TEST_F(Entry, TheFinishShowsTheDirectoryInWhiteAndTheMenuWaits)
{
    auto r = keys("5jeux{Enter}");
    EXPECT_EQ(r->row(29), "          Chemin = jeux\\");
    // Still the first menu's pause: leaving the entry does not draw the menu again.
    EXPECT_EQ(r->host.pauses.size(), 1u);
    bool white = false;
    for (int y = 448; y < 464; ++y)
        for (int x = 80; x < 88; ++x) white |= r->pixel(x, y) == 15;  // the "C" of column 11
    EXPECT_TRUE(white);
    EXPECT_TRUE(r->machine.text().cursorFlag());
}

// The letters typed before Esc never reach the working directory.
TEST_F(Entry, EscEndsTheProgramAndLeavesTheDirectory)
{
    auto r = keys("5ab{Esc}");
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->programme.chemin, kDefault);
}

TEST_F(Entry, LaterFileListsUseTheNewDirectory)
{
    // The entry drops capitals, so a folder named in capitals can only be reached if the lookup
    // ignores case.
    std::filesystem::create_directories(dir.path() / "JEUX");
    tools::writeFile(dir.path() / "JEUX" / "NAVIRE.BMP", harness::bitmap4(7, 7));
    auto r = keys("5jeux{Enter}2");
    std::string listing;
    for (int row = 2; row <= 8; ++row) listing += r->row(row) + "\n";
    EXPECT_NE(listing.find("NAVIRE.BMP"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("PAL.BMP"), std::string::npos) << listing;

    // A folder that does not exist is accepted by the entry; it is the file list that reports it.
    auto missing = keys("5nulle{Enter}2");
    std::string nothing;
    for (int row = 2; row <= 8; ++row) nothing += missing->row(row) + "\n";
    EXPECT_NE(nothing.find("Fichier introuvable"), std::string::npos) << nothing;

    auto opened = keys("5jeux{Enter}2navire{Enter}");
    // The name is typed without directory or extension; both are added to it.
    EXPECT_EQ(opened->programme.fichier, "jeux\\navire.bmp");
    EXPECT_EQ(opened->programme.largeur, 7);
}

}  // namespace
