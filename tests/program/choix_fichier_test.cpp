// The file list: the names it builds, what it opens, and what it never creates.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "harness.h"

namespace {

using harness::run;

// Adds to the common fixture's folder a bitmap, a mask and an empty bitmap. Names on disk are
// partly in capitals while the scripts mostly type small letters.
class FileList : public harness::ProgramTest {
protected:
    void SetUp() override
    {
        // Runs first because the files below are added to the folder it prepares. PAL.BMP, which
        // the tests expect in the listing, is not written here.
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
    // `rule` is both the row found and the signal to stop. The search starts at row 2, below the
    // title, and gathers the rows until one is nothing but 80 dots, so the test does not depend on
    // how many rows the names take.
    for (int row = 2; row <= 30 && rule == 0; ++row) {
        if (r->row(row) == std::string(80, '.')) rule = row;
        else listing += r->row(row) + "\n";
    }
    ASSERT_GT(rule, 0) << "no line of dots";
    EXPECT_NE(listing.find("BALLE.BMP"), std::string::npos) << listing;
    EXPECT_NE(listing.find("PAL.BMP"), std::string::npos) << listing;
    // BALLE, PAL and VIDE: the empty bitmap counts, while the mask is left out because choice 2
    // lists bitmaps only.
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
        // Zero-padded numbers make the order by name the order of creation, so I000 comes right
        // after BALLE.
        std::snprintf(name, sizeof name, "I%03d.BMP", i);
        tools::writeFile(dir.path() / "SPRITES" / name, harness::bitmap4(2, 2));
    }
    const std::string pause = "Appuyez sur une touche pour continuer...";
    auto first = run(dir.path(), "2");
    ASSERT_EQ(first->status, 3) << "the pause waits for a key";
    EXPECT_EQ(first->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
    EXPECT_EQ(first->row(3), " Répertoire de .\\SPRITES");
    // Each name takes 16 columns, BALLE.BMP and seven blanks, which makes five to a row of 80.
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
    // Gathered over the rows, as the exact row of the count is not what is tested.
    for (int row = 1; row < prompt; ++row) counted |= next->row(row).find("203 fichier(s)") != std::string::npos;
    EXPECT_TRUE(counted) << "the end of the listing on the last screen";
    for (int row = 1; row <= 30; ++row) EXPECT_NE(next->row(row), pause);

    // The first screen has names from row 5 to row 29 at most, 125 of them, so I150 is on the
    // second. Its width of 2 shows that the right bitmap was opened.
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
    // Taken before the run and compared after it, to show that the run neither made nor removed a
    // file.
    const auto before = dir.files();
    auto r = run(dir.path(), "2{Enter}");
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->programme.fichierChoisi, 0);
    EXPECT_EQ(r->programme.etat, 0);
    // One pause for the first drawing of the menu and one for the second.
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

    // The "x" dismisses the message. The list then returns under the same title with choice 3
    // kept, without passing through the menu for a new choice.
    auto again = run(dir.path(), "3absent{Enter}x");
    EXPECT_EQ(again->programme.choix, 3);
    EXPECT_EQ(again->row(1), "................ Afficher des BMP 16 couleurs pour screen 12 ..................");
    EXPECT_EQ(dir.files(), before) << "nothing is created to learn that a file is missing";
}

TEST_F(FileList, AnEmptyFileIsReportedAndLeftOnTheDisk)
{
    // A file of no bytes gets the same message as a missing one, so its presence on disk is tested
    // apart.
    auto r = run(dir.path(), "2vide{Enter}");
    EXPECT_EQ(r->row(1), ".\\SPRITES\\vide.bmp n'existe pas !");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SPRITES" / "VIDE.BMP"));
}

TEST_F(FileList, EscAtTheMessageEndsTheProgram)
{
    // Ends the program where another key, such as the "x" above, would go back to the list.
    auto r = run(dir.path(), "2absent{Enter}{Esc}");
    EXPECT_EQ(r->status, 0);
}

TEST_F(FileList, NamesArePathsBuiltFromTheWorkingDirectory)
{
    struct Case {
        const char* keys;
        const char* fichier;
    };
    // Choice 1 keeps a name ending in ".msk" as typed, in small letters only, and adds ".spt" to
    // the others, even to one that has it. The bitmap choices add ".bmp" in the same way. Leading
    // blanks are dropped and trailing ones kept. A lone blank is not the empty name that returns
    // to the menu: it still gives ".bmp". Most of these files do not exist, as only the name built
    // is tested.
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
    // The three names share one stem, with its leading blanks dropped, and are set even though the
    // bitmap is missing.
    auto r = run(dir.path(), "2  absent{Enter}");
    EXPECT_EQ(r->programme.fichierSpt, ".\\SPRITES\\absent.spt");
    EXPECT_EQ(r->programme.fichierMsk, ".\\SPRITES\\absent.msk");
    auto sprites = run(dir.path(), "1balle{Enter}");
    // The sprite choice leaves this name empty, although it does open a sprite file or look for
    // one.
    EXPECT_EQ(sprites->programme.fichierSpt, "");
}

TEST_F(FileList, AnExistingFileIsOpenedWithoutRegardToCaseForItsViewer)
{
    auto mask = run(dir.path(), "1balle.msk{Enter}");
    EXPECT_EQ(mask->programme.etat, 1);
    EXPECT_EQ(mask->programme.fichierChoisi, 1);
    EXPECT_EQ(mask->row(2), "Sprite : .\\SPRITES\\balle.msk");

    // Typed in mixed case for BALLE.BMP on disk; the 23 by 23 size is that of the fixture's
    // bitmap.
    auto bitmap = run(dir.path(), "2BaLLe{Enter}");
    EXPECT_EQ(bitmap->programme.largeur, 23);
    EXPECT_EQ(bitmap->programme.hauteur, 23);
    // The file is closed again once the bitmap has been read.
    EXPECT_FALSE(bitmap->machine.file1().isOpen());
}

TEST_F(FileList, AChosenBitmapTooShortForItsHeaderIsRefusedNamingIt)
{
    auto bytes = harness::bitmap4(4, 4);
    // In the usual layout 54 bytes of headers and 64 of colours end at byte 118, so 100 bytes hold
    // whole headers and only part of the table.
    bytes.resize(100);  // the colour table is cut short
    tools::writeFile(dir.path() / "SPRITES" / "COURT.BMP", bytes);
    auto r = run(dir.path(), "2court{Enter}");
    EXPECT_EQ(r->status, 3) << "the message waits for a key";
    // The name stands on the first row and the reason on the second, unlike an empty file, which
    // is said not to exist.
    EXPECT_EQ(r->row(1), ".\\SPRITES\\court.bmp :");
    EXPECT_TRUE(r->row(2).starts_with("  fichier tronqué")) << r->row(2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SPRITES" / "COURT.BMP"));
}

}  // namespace
