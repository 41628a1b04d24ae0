// sprite12 info: what the viewer needs to show a bitmap straight, what a
// sprite file holds, the headers of bitmaps as editors write them, the frames,
// durations, tags and layers of GIFs and Aseprite files, and the QuickBASIC
// lines that load and draw them.
#include "commands/info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "aseprite_writer.h"
#include "fixtures.h"
#include "handmade_bitmap.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "quickbasic_listing.h"
#include "walk.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using bmpfile::Handmade;
using bmpfile::bytesOf;
using bmpfile::kRleStream;
using bmpfile::uncompressed;
using bmpfile::vgaTable;
using fixtures::command;
using walk::Animation;
using walk::AsepriteWalk;
using walk::OffPalette;

// Each of `parts` in `text`, one after the other.
void expectInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    // Each search starts where the last match ended, so a part listed twice, such as "END SUB\n",
    // must occur twice in the text. The ASSERT leaves this function alone and not the test that
    // called it, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    std::size_t from = 0;
    for (const auto& part : parts) {
        const auto found = text.find(part, from);
        ASSERT_NE(found, std::string::npos) << part << "\n" << text;
        from = found + part.size();
    }
}

// The keys info gives, pressed in the viewer, make the picture straight: the
// sprite then holds the bitmap's own pixels.
TEST(Info, GivesTheStraightWidthTheViewerReallyNeeds)
{
    // The widths sit on and around multiples of 8, where the bytes of a row change: 8 pixels fill
    // one byte a plane, 9 need two. Both sides of 16 and 32 are there for the same reason.
    for (int width : {1, 2, 3, 5, 6, 7, 8, 9, 12, 14, 15, 16, 17, 24, 31, 32, 33, 100, 255}) {
        SCOPED_TRACE("width " + std::to_string(width));
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        const fixtures::Picture picture = fixtures::stripes(width, 3);
        fixtures::writeBitmap(dir.path() / "SPRITES" / "IMAGE.BMP", picture);
        const auto report = command(dir.path(), {"info", (dir.path() / "SPRITES/IMAGE.BMP").string()});
        ASSERT_EQ(report.status, 0) << report.errors;
        EXPECT_NE(report.out.find("taille             : " + std::to_string(width) + "x3\n"), std::string::npos) << report.out;
        EXPECT_NE(report.out.find("bits par pixel     : 4\n"), std::string::npos);
        // arrayBytes counts the 4 bytes of width and height that open an image array, and the
        // report counts the pixels alone. For 9x3 that is 2 bytes times 4 planes times 3 rows, 24,
        // out of 28.
        EXPECT_NE(report.out.find("octets d'image     : " + std::to_string(layout::arrayBytes(width, 3) - 4) + "\n"),
                  std::string::npos) << report.out;

        // keysOf returns the keys and sets `straight` from the same report, so the width can be
        // checked first and the keys then tried for real.
        int straight = 0;
        const std::string keys = fixtures::keysOf(report.out, straight);
        // k is the number of bytes a row takes in one plane. A width of 9 gives k = 2, and the
        // report may then say 14 or 15; both stand for the same two bytes.
        const int k = (width + 7) / 8;
        EXPECT_TRUE(straight == 8 * k - 2 || straight == 8 * k - 1) << straight;
        // The keys come from the report and not from the test, so a wrong number of presses would
        // save a slanted sprite and fail in the pixel loop below.
        auto r = harness::run(dir.path(), "3image{Enter}" + keys + "{Enter}x");
        ASSERT_EQ(r->status, 3) << r->errors;
        const auto sprite = layout::readBytes(dir.path() / "SPRITES/image.spt");
        // Only the bitmap's own columns are compared. The saved sprite may be wider, as the
        // straight width is 14 or 15 for a picture of 9, and nothing is asked of the columns past
        // the picture.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(layout::arrayPixel(sprite, x, y), picture.at(x, y)) << x << "," << y;
    }
}

// The figures follow from 100x50: 13 bytes a row in each of 4 planes, times 50 rows, is 2600, and
// the 4 bytes of header make 2604 bytes or 1302 words. An array counted from 0 therefore ends at
// 1301.
TEST(Info, DescribesSpriteFilesTheirCompletenessAndTheirArray)
{
    // The second conversion goes to a folder of its own because both write VAISSEAU.spt; in one
    // folder the BSAVE file would take the name of the plain one, which the other cases read.
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "VAISSEAU.BMP", fixtures::stripes(100, 50));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "VAISSEAU.BMP").string()}).status, 0);
    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(),
                                   (dir.path() / "VAISSEAU.BMP").string()}).status, 0);
    // As the program once wrote them: one word short of the image array.
    auto old = layout::readBytes(dir.path() / "VAISSEAU.spt");
    // Two bytes less leave 2602, or 1301 words, while the width and height in the file still say
    // 100x50. The DIM expected for this file keeps 1301 as its last index: it follows the size of
    // the picture and not the length of the file.
    old.resize(old.size() - 2);
    tools::writeFile(dir.path() / "ANCIEN.SPT", old);

    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
    // Each case lists only the lines that tell it from the others. The BSAVE file has 7 bytes in
    // front of the same array, so its length is 2611 while its count of words remains 1302.
    const Case cases[] = {
        {"VAISSEAU.spt", {" : sprite\n", "taille             : 100x50\n", "octets             : 2604\n",
                          "mots               : 1302\n", "complet            : oui\n",
                          "tableau            : DIM VaisseauSpr(0 TO 1301) AS INTEGER\n"}},
        {"VAISSEAU.msk", {" : masque\n", "tableau            : DIM VaisseauMsk(0 TO 1301) AS INTEGER\n"}},
        {"ANCIEN.SPT", {"octets             : 2602\n", "mots               : 1301\n",
                        "complet            : non : il manque 1 mot (PUT les prend pour 0)\n",
                        "DIM AncienSpr(0 TO 1301) AS INTEGER\n"}},
        {"b/VAISSEAU.spt", {"format             : BSAVE", "octets             : 2611 (7 d'en-tête, puis 2604)\n",
                            "mots               : 1302\n", "complet            : oui\n"}},
    };
    for (const auto& c : cases) {
        const auto result = command(dir.path(), {"info", (dir.path() / c.file).string()});
        EXPECT_EQ(result.status, 0) << c.file << ": " << result.errors;
        // EXPECT and not ASSERT, so that one run shows every line that is missing, with the file
        // it belongs to.
        for (const auto& line : c.lines) EXPECT_NE(result.out.find(line), std::string::npos) << c.file << ": " << line << "\n" << result.out;
    }
}

// A sheet of `frames` image arrays of 64x64, frame k's planes all k.
std::string sheetBytes(int frames)
{
    std::string bytes;
    for (int k = 0; k < frames; ++k) {
        // The whole frame is filled with k first and its header written over it afterwards; the
        // other order would lose the size. One frame is 4 + 8 * 4 * 64 = 2052 bytes.
        std::string frame(static_cast<std::size_t>(layout::arrayBytes(64, 64)), static_cast<char>(k));
        // Width and height as two little-endian words, 64 and 64. Each frame carries its own, so
        // any of them is an image array by itself.
        frame[0] = 64, frame[1] = 0, frame[2] = 64, frame[3] = 0;
        bytes += frame;
    }
    return bytes;
}

// The parts info --basic takes for those of a sheet: beside a full first
// part (31 frames of 64x64), the next ones by name and size up to the first
// that is not full; beside a sprite that is no full part, none.
TEST(Info, BasicTakesForPartsOnlyWhatConvertCuts)
{
    // Thirty-one frames are a full part because 31 * 2052 = 63612 bytes stay under 64 KB, while a
    // thirty-second would make 65664.
    struct Case {
        std::vector<int> frames;  // of HEROS.spt, HEROS1.spt...
        std::vector<std::string> stems;  // the parts of the table, or none
    };
    // In the first case the part of 5 frames is still taken, being the last one, and the full part
    // after it is not. The next two start with a part that is not full, so what lies beside it
    // does not count. The last is full but has no second part, and so gives no table either.
    for (const Case& c : {Case{{31, 31, 5, 31}, {"Heros", "Heros1", "Heros2"}}, Case{{1, 1}, {}}, Case{{30, 31}, {}},
                          Case{{31}, {}}}) {
        harness::TempDir dir;
        // The first part has no number and the next are 1, 2 and so on, so part 2 is HEROS2.spt.
        // Each file is finished when its temporary stream is destroyed at the end of the
        // statement, before the command reads it.
        for (std::size_t part = 0; part < c.frames.size(); ++part)
            std::ofstream(dir.path() / ("HEROS" + (part == 0 ? std::string() : std::to_string(part)) + ".spt"), std::ios::binary)
                << sheetBytes(c.frames[part]);
        // Only the first file is named on the command line; the others have to be found beside it.
        const auto listing = command(dir.path(), {"info", "--basic", (dir.path() / "HEROS.spt").string()});
        ASSERT_EQ(listing.status, 0) << listing.errors;
        EXPECT_EQ(listing.out.find("HerosParties:") != std::string::npos, !c.stems.empty()) << listing.out;
        for (std::size_t part = 0; part < c.frames.size(); ++part) {
            // With no stems expected this is false for part 0 too: a sprite without parts gets no
            // CASE lines at all.
            const bool taken = part < c.stems.size();
            const std::string stem = "Heros" + (part == 0 ? std::string() : std::to_string(part));
            // Part 0 is left out here since it is the file asked for, whose array is declared with
            // or without parts. For the others, a DIM shows that the part was taken.
            if (part > 0) EXPECT_EQ(listing.out.find("DIM " + stem + "Spr(") != std::string::npos, taken) << stem;
            // The sprite stands twice in the call because no mask was made for these files, and
            // AfficheSprite takes a sprite given as its own mask for one without any.
            EXPECT_EQ(listing.out.find("CASE " + std::to_string(part) + ": AfficheSprite x%, y%, " + stem + "Spr(), " + stem +
                                       "Spr(), HerosDebut(k)") != std::string::npos,
                      taken)
                << listing.out;
        }
    }
}

// The arrays of a game's files, each its bytes, and their total against the
// 512,000 bytes a compiled program has for them: eight parts of 31 frames of
// 64x64 (63,612 bytes each, 508,896 in all) fit, a ninth does not; an older
// sheet of 40 frames in one file (82,080 bytes) is more than one array holds.
TEST(Info, TheMemoryLineGivesEachArrayItsBytesAndWarnsPastTheLimits)
{
    struct Case {
        int parts;
        bool large;  // the older sheet of 40 frames among them
        std::string total;
        bool tooMuch;
    };
    // The third case keeps the two limits apart: 63612 + 82080 = 145692 is far below the total
    // allowed, so there must be no word of "Out of memory", yet the sheet of 82080 bytes is too
    // large for a single array and has its own warning.
    for (const Case& c : {Case{8, false, "508896 octets sur les 512000", false}, Case{9, false, "572508 octets sur les 512000", true},
                          Case{1, true, "145692 octets sur les 512000", false}}) {
        SCOPED_TRACE(c.total);
        harness::TempDir dir;
        std::vector<std::string> args{"info"};
        for (int part = 0; part < c.parts; ++part) {
            // Numbered from 0, unlike the parts convert cuts, and each named on the command line,
            // so that each has its line in the memory report.
            const auto file = dir.path() / ("HEROS" + std::to_string(part) + ".spt");
            std::ofstream(file, std::ios::binary) << sheetBytes(31);
            args.push_back(file.string());
        }
        if (c.large) {
            std::ofstream(dir.path() / "VIEILLE.spt", std::ios::binary) << sheetBytes(40);
            args.push_back((dir.path() / "VIEILLE.spt").string());
        }
        const auto report = command(dir.path(), args);
        ASSERT_EQ(report.status, 0) << report.errors;
        // The searches below look only from the memory line on; otherwise a file name or a figure
        // in the descriptions above it could satisfy them.
        const std::string memory = report.out.substr(report.out.find("\nmémoire : "));
        for (int part = 0; part < c.parts; ++part)
            EXPECT_NE(memory.find("HEROS" + std::to_string(part) + ".spt : Heros" + std::to_string(part) + "Spr, 63612 octets\n"),
                      std::string::npos)
                << memory;
        EXPECT_EQ(memory.find("VieilleSpr, 82080 octets : plus de 64 Ko, plus qu'un tableau n'en tient") != std::string::npos,
                  c.large)
            << memory;
        EXPECT_NE(memory.find("  total              : " + c.total), std::string::npos) << memory;
        // Checked in both directions: the warning must be there with nine parts and must be absent
        // in the two cases that fit.
        EXPECT_EQ(memory.find("Out of memory") != std::string::npos, c.tooMuch) << memory;
    }
}

TEST(Info, ReportsFilesTheProgramWouldRefuseAndGoesOn)
{
    harness::TempDir dir;
    // Bytes 28 and 29 of a bitmap with a 40-byte header hold its depth. Changing that field alone
    // leaves the 256 colours in place, so the pixels are still reported at 14 + 40 + 1024 = 1078.
    auto sixteen = tools::bmpOtherDepth(8, 8, 8);
    sixteen[28] = 16;  // a depth the reader does not take
    tools::writeFile(dir.path() / "SEIZE.BMP", sixteen);
    // The first two words are the width and the height, here 0 and 5, which is the size the
    // refusal quotes.
    tools::writeFile(dir.path() / "VIDE.SPT", {0, 0, 5, 0, 0, 0});
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(4, 4));
    const auto result = command(dir.path(), {"info", (dir.path() / "SEIZE.BMP").string(), (dir.path() / "VIDE.SPT").string(),
                                             (dir.path() / "BON.BMP").string()});
    // One refused file is enough for status 1, even though the last file is described in full.
    // Putting the good file last is what shows that a refusal does not end the run.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("bits par pixel     : 16\n  compression        : aucune\n  début des pixels   : octet 1078\n  refusé             : 16 bits par pixel non pris en charge"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("refusé             : sprite de 0x5"), std::string::npos) << result.out;
    // A width of 4 takes one byte a plane, and 8 * 1 - 2 = 6.
    EXPECT_NE(result.out.find("largeur droite     : 6"), std::string::npos) << "the good file still described";
    // One line of errors for each refused file and none for the good one.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 2) << result.errors;
}

TEST(Info, BasicGivesTheArraysTheLoadsAndTheTwoPutsInOrder)
{
    harness::TempDir dir;
    // A 23x23 picture takes 3 bytes a row in each plane: 4 + 3 * 4 * 23 = 280 bytes, or 140 words,
    // hence the arrays from 0 to 139 expected below.
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    const auto result = command(dir.path(), {"info", "--basic", (dir.path() / "BALLE.spt").string(), (dir.path() / "BALLE.msk").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string& basic = result.out;
    // The order is part of what is tested. Declarations and arrays come before the loads, and the
    // loads before the drawing. The mask is put with AND before the sprite with OR: the first
    // clears the shape, the second fills it, and the other way round would wipe out the sprite.
    const std::vector<std::string> inOrder = {
        "DECLARE SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n",
        "DIM BalleSpr(0 TO 139) AS INTEGER\n",
        "DIM BalleMsk(0 TO 139) AS INTEGER\n",
        "ChargeSprite \"BALLE.spt\", BalleSpr()\n",
        "ChargeSprite \"BALLE.msk\", BalleMsk()\n",
        "PUT (x, y), BalleMsk(0), AND\n",
        "PUT (x, y), BalleSpr(0), OR\n",
        "AfficheSprite x%, y%, BalleSpr(), BalleMsk(), 0\n",
        "SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n",
        "OPEN fichier$ FOR BINARY AS #f\n",
        "GET #f, , tableau(i)\n",
        "END SUB\n",
        "SUB AfficheSprite (x AS INTEGER, y AS INTEGER, sprite() AS INTEGER, masque() AS INTEGER, debut AS INTEGER)\n",
        "        PUT (x, y), sprite(debut), PSET\n",
        "        PUT (x, y), masque(debut), AND\n",
        "        PUT (x, y), sprite(debut), OR\n",
        "END SUB\n",
    };
    ASSERT_NO_FATAL_FAILURE(expectInOrder(basic, inOrder));
    // Sprite and mask were both given, and either one is enough to bring in the pair; a second DIM
    // of the same array would be refused by QuickBASIC.
    EXPECT_EQ(basic.find("DIM BalleSpr", basic.find("DIM BalleSpr") + 1), std::string::npos) << "the pair once";
    // With a signed char, a byte from 0x80 up is negative, so one comparison turns down accented
    // letters and NUL bytes alike.
    EXPECT_TRUE(std::all_of(basic.begin(), basic.end(), [](char c) { return c > 0; })) << "ASCII for a DOS editor";
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the faults found.
    EXPECT_EQ(quickbasic::listingFaults(basic), std::vector<std::string>{}) << basic;

    std::filesystem::create_directories(dir.path() / "b");
    // No mask is made in this folder. The BALLE.msk one level up must not count: a mask is looked
    // for beside its sprite, and the listing says that it does not exist yet.
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(), (dir.path() / "BALLE.BMP").string()}).status, 0);
    const auto bsave = command(dir.path(), {"info", "--basic", (dir.path() / "b/BALLE.spt").string()});
    ASSERT_EQ(bsave.status, 0) << bsave.errors;
    EXPECT_NE(bsave.out.find("BLOAD fichier$, VARPTR(tableau(0))"), std::string::npos) << bsave.out;
    EXPECT_NE(bsave.out.find("' BALLE.msk n'existe pas encore"), std::string::npos) << bsave.out;
    // A BSAVE file is read with BLOAD in one go, so the loop that reads words with GET has no
    // place in its listing.
    EXPECT_EQ(bsave.out.find("GET #"), std::string::npos);

    // A bitmap gives its PALETTE lines, and the sprite convert made beside it.
    const auto bitmap = command(dir.path(), {"info", "--basic", (dir.path() / "BALLE.BMP").string()});
    // The bitmap stands for its sprite here: besides the colours, the listing draws BalleSpr with
    // the mask that convert left next to the picture.
    EXPECT_EQ(bitmap.status, 0) << bitmap.errors;
    EXPECT_NE(bitmap.out.find("PALETTE 15, "), std::string::npos) << bitmap.out;
    EXPECT_NE(bitmap.out.find("PUT (x, y), BalleSpr(0), OR"), std::string::npos) << bitmap.out;
}

// A QuickBASIC string ends at a quote or a line end, and a comment at a line
// end: a name holding one would give lines of its own to the program the
// user pastes them into. Such a name is refused, shown as it is but for what
// a terminal would obey or would not show, which is escaped, and the other
// files' lines are as they would be alone.
TEST(Info, NamesThatWouldBecomeCodeAreRefusedAndTheOtherFilesPrinted)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(9, 5));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BON.BMP").string()}).status, 0);
    // Each hostile name is given to the bytes of a good sprite, so nothing but the name can be the
    // cause of the refusal.
    const auto sprite = layout::readBytes(dir.path() / "BON.spt");
    const std::string good = (dir.path() / "BON.spt").string();
    // The columns are the name on disk, the name as the message shows it, and the reason given.
    // Literals such as "a\x01" "b.spt" are split because a hexadecimal escape takes in every
    // hexadecimal digit after it, and the b would become part of the code. In the last case the
    // backslash stays single: it is printable and is not escaped.
    const struct { const char* name; const char* shown; const char* fault; } cases[] = {
        {"q\": SHELL \"calc.spt", "q\": SHELL \"calc.spt", "un guillemet (\")"},
        {"a\nSHELL \"format c:\" '.spt", "a\\nSHELL \"format c:\" '.spt", "une fin de ligne (\\n)"},
        {"a\rb.spt", "a\\rb.spt", "un retour chariot (\\r)"},
        {"a\tb.spt", "a\\tb.spt", "une tabulation (\\t)"},
        {"a\x1B[2Jb.spt", "a\\x1B[2Jb.spt", "un caractère de contrôle (\\x1B)"},
        {"a\x01" "b.spt", "a\\x01b.spt", "un caractère de contrôle (\\x01)"},
        {"a\x7F.spt", "a\\x7F.spt", "un caractère de contrôle (\\x7F)"},
        {"\xE9t\xE9.spt", "\\xE9t\\xE9.spt", "un octet qui n'est pas de l'UTF-8 (\\xE9)"},  // Latin-1
        {"c\xC5\x93ur.spt", "c\xC5\x93ur.spt", "un caractère absent de la page de code 850 (\xC5\x93, U+0153)"},
        {"prix\xE2\x82\xAC.spt", "prix\xE2\x82\xAC.spt", "un caractère absent de la page de code 850 (\xE2\x82\xAC, U+20AC)"},
        {"a\xE2\x80\xAE.tps", "a\\u{202E}.tps", "un caractère absent de la page de code 850 (\\u{202E})"},
        {"a\xC2\x9B" "2J.spt", "a\\u{9B}2J.spt", "un caractère absent de la page de code 850 (\\u{9B})"},
        {"\xE2\x98\xBA.spt", "\xE2\x98\xBA.spt", "un symbole que la page de code 850 code par un code de contrôle (\xE2\x98\xBA, U+263A)"},
        {"a\\b\".spt", "a\\b\".spt", "un guillemet (\")"},
    };
    for (const char* option : {"--basic", "--data"}) {
        // The listing of the good file alone is the reference that each run with a second, refused
        // file must reproduce.
        const auto alone = command(dir.path(), {"info", option, good});
        ASSERT_EQ(alone.status, 0) << alone.errors;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(option) + " " + c.shown);
            // The file system has to accept quotes, line ends and bytes that are not UTF-8 in a
            // name, as those of Linux commonly do.
            const std::filesystem::path hostile = dir.path() / c.name;
            tools::writeFile(hostile, sprite);
            const auto result = command(dir.path(), {"info", option, good, hostile.string()});
            EXPECT_EQ(result.status, 1);
            // The whole error text is compared, so a raw control character or a second line would
            // fail the test.
            EXPECT_EQ(result.errors, "sprite12 info : " + (dir.path() / c.shown).string() +
                                         " : ce nom ne peut pas s'écrire dans le code QuickBASIC : il contient " +
                                         c.fault + "\n");
            // Compared byte for byte with the reference: the refused file leaves no array, comment
            // or blank line behind in the output.
            EXPECT_EQ(result.out, alone.out);
            std::filesystem::remove(hostile);
        }
    }

    // Names only long, accented or odd for DOS stay as they are.
    for (const char* name : {"\xC3\x89T\xC3\x89.spt", "l'\xC3\xA9t\xC3\xA9 d'un nom bien long: 1+1.spt"}) {
        // The first of these names is accented and the second has quotes, spaces, a colon and a
        // plus sign. None of that ends a QuickBASIC string, and the accented letters exist in code
        // page 850.
        const std::filesystem::path file = dir.path() / name;
        tools::writeFile(file, sprite);
        const auto basic = command(dir.path(), {"info", "--basic", file.string()});
        EXPECT_EQ(basic.status, 0) << basic.errors;
        // The name has to appear unchanged between the quotes of the load, as that is what the
        // program will open.
        EXPECT_NE(basic.out.find("\"" + std::string(name) + "\", "), std::string::npos) << basic.out;
        const auto data = command(dir.path(), {"info", "--data", file.string()});
        EXPECT_EQ(data.status, 0) << data.errors;
        // rfind from position 0 matches only at the very start, so the comment must be the first
        // line. The 22 words are those of 9x5: 4 + 2 * 4 * 5 = 44 bytes.
        EXPECT_EQ(data.out.rfind("' " + std::string(name) + " : 22 mots", 0), 0u) << data.out;
    }
}

// The check of the listings finds what QuickBASIC 4.5 refuses.
TEST(Info, TheListingCheckFindsWhatQuickBasicRefuses)
{
    // One character more than the 40 that QuickBASIC allows, so this is the shortest name that
    // must be reported.
    const std::string name41(41, 'a');
    // Each line of this listing is there for one fault or to set up another, and the messages
    // quote its position. Adding or moving a line changes the numbers expected below. The PUT
    // after SCREEN 12 is correct and must not be reported, unlike the PALETTE that stands before
    // it.
    const std::string listing =
        "Dessine 1, 2\n"                                      // before its DECLARE
        "DECLARE SUB Dessine (x AS INTEGER, t() AS INTEGER)\n"
        "DECLARE SUB Perdue ()\n"                             // never defined
        "DIM " + name41 + "(0 TO 1) AS INTEGER\n"             // 41 characters
        "DIM T(0 TO 1) AS INTEGER, t(0 TO 2) AS INTEGER\n"    // one name without regard to case
        "Dessine x, T()\n"                                    // a SINGLE for an INTEGER
        "Dessine 1%, U()\n"                                   // no DIM of U
        "Dessine 1, 2, 3\n"
        "RESTORE Ailleurs\n"
        "PALETTE 1, 2\n"                                      // in SCREEN 0
        "' " + std::string(260, '-') + "\n"
        "SCREEN 12\n"
        "PUT (0, 0), T(0), PSET\n"
        "SUB Dessine (x AS INTEGER, t() AS INTEGER)\n"
        "END SUB\n"
        "PRINT 1\n"                                           // module code after the SUBs
        "SUB Seule\n";                                        // not ended
    // The list is compared whole, so a false alarm fails as surely as a missed fault. Messages
    // with a line number come first, in the order of the listing; the two that can be known only
    // at its end, a SUB never defined and a label never found, follow. The comment of 260 dashes
    // counts 262 characters with its quote and space.
    EXPECT_EQ(quickbasic::listingFaults(listing), (std::vector<std::string>{
                                                      "ligne 1 : appel de DESSINE sans CALL avant son DECLARE",
                                                      "ligne 4 : nom de 41 caractères : " + name41,
                                                      "ligne 5 : DIM en double : T",
                                                      "ligne 6 : DESSINE : x (SINGLE) pour X (INTEGER)",
                                                      "ligne 7 : DESSINE : tableau U sans DIM avant",
                                                      "ligne 8 : DESSINE : 3 arguments pour 2 paramètres",
                                                      "ligne 10 : PALETTE avant SCREEN 12",
                                                      "ligne 11 : 262 caractères",
                                                      "ligne 16 : code du module après les SUB : PRINT 1",
                                                      "ligne 17 : SUB sans END SUB à la fin",
                                                      "SUB PERDUE déclarée et jamais définie",
                                                      "RESTORE AILLEURS sans son étiquette",
                                                  }));
}

// The first group of each match of `pattern` in `listing`, in order.
std::vector<std::string> matches(const std::string& listing, const char* pattern)
{
    // Only one name comes from each match. For dimmed that is the first array of a DIM line: one
    // that declares PlancheTops and PlancheMs together yields PlancheTops alone.
    std::vector<std::string> found;
    // The expression needs a name of its own because the iterators keep a pointer to it; a
    // temporary would be gone before the first step of the loop.
    const std::regex expression(pattern);
    for (auto m = std::sregex_iterator(listing.begin(), listing.end(), expression); m != std::sregex_iterator(); ++m)
        found.push_back((*m)[1]);
    return found;
}

// The names that DIM lines and labels give, in order.
std::vector<std::string> dimmed(const std::string& listing) { return matches(listing, R"((?:^|\n)DIM ([A-Za-z0-9]+)\()"); }
// A label is a name alone on its line, with the line end right after the colon. Lines such as
// "CASE 1: ..." have a colon too and are not taken.
std::vector<std::string> labels(const std::string& listing)
{
    return matches(listing, R"((?:^|\n)([A-Za-z][A-Za-z0-9]*):\n)");
}

// QuickBASIC takes 40 characters in a name and no two names that differ only
// by case; --basic and --data name a pair alike, so that code written for the
// one takes the arrays of the other.
TEST(Info, BasicAndDataNameEachPairAlikeInFortyCharactersAtMost)
{
    // One sprite is written under ten names, so that the arrays can differ only in what the names
    // make of them.
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(9, 4));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    const auto sprite = layout::readBytes(dir.path() / "BALLE.spt");
    const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";  // 52
    std::vector<std::string> files;
    // The first three stems all come down to "ab" once the hyphen and the case are dropped. The
    // long ones agree in their first 30 letters and differ after them. "fnord" begins with FN,
    // which QuickBASIC keeps for functions, and "1up" with a digit; both get an S in front. The
    // file system must tell ab.spt from AB.spt.
    for (const std::string& name : std::vector<std::string>{
             "a-b.spt", "ab.spt", "AB.spt", "a-b.msk", letters + ".spt", letters + ".msk", letters.substr(0, 40) + "X.spt",
             letters.substr(0, 30) + "2.spt", "fnord.spt", "1up.spt"}) {
        tools::writeFile(dir.path() / name, sprite);
        files.push_back((dir.path() / name).string());
    }
    // Both commands get the same files in the same order; the numbers that part equal names depend
    // on that order.
    std::vector<std::string> basicArgs{"info", "--basic"}, dataArgs{"info", "--data"};
    basicArgs.insert(basicArgs.end(), files.begin(), files.end());
    dataArgs.insert(dataArgs.end(), files.begin(), files.end());
    const auto basic = command(dir.path(), basicArgs), data = command(dir.path(), dataArgs);
    ASSERT_EQ(basic.status, 0) << basic.errors;
    ASSERT_EQ(data.status, 0) << data.errors;
    // The check knows the limit of 40 characters and the names equal but for case, so it covers
    // the names that the lists below do not spell out.
    EXPECT_EQ(quickbasic::listingFaults(basic.out), std::vector<std::string>{}) << basic.out;
    EXPECT_EQ(quickbasic::listingFaults(data.out), std::vector<std::string>{}) << data.out;

    // The longest name built on a stem is its DATA label: 30 letters, then "Spr" and "Donnees",
    // make exactly 40. A number counts within the 30, so a stem that needs one keeps 29 letters.
    const std::string cut = "Abcdefghijklmnopqrstuvwxyzabcd";  // 30: room for "SprDonnees"
    // A mask array only for the pairs whose mask is there.
    const std::vector<std::string> pairs{"AbSpr", "AbMsk", "Ab2Spr", "Ab3Spr", cut + "Spr", cut + "Msk",
                                         cut.substr(0, 29) + "2Spr", cut.substr(0, 29) + "3Spr", "SFnordSpr", "S1upSpr"};
    // Here the mask follows its sprite, although a-b.msk was given after two other sprites:
    // --basic gathers the files into pairs. In the list for --data below, AbMsk keeps the place
    // its file had.
    EXPECT_EQ(dimmed(basic.out), pairs);
    // --data: one array a file, named as in --basic.
    const std::vector<std::string> arrays{"AbSpr", "Ab2Spr", "Ab3Spr", "AbMsk", cut + "Spr", cut + "Msk",
                                          cut.substr(0, 29) + "2Spr", cut.substr(0, 29) + "3Spr", "SFnordSpr", "S1upSpr"};
    EXPECT_EQ(dimmed(data.out), arrays);
    std::vector<std::string> wantedLabels;
    // Each label is the name of its array with "Donnees" added, so names that differ give labels
    // that differ.
    for (const auto& array : arrays) wantedLabels.push_back(array + "Donnees");
    EXPECT_EQ(labels(data.out), wantedLabels);
    // A direct check of the length, which would also catch a wrong expectation above.
    for (const auto& label : labels(data.out)) EXPECT_LE(label.size(), 40u) << label;
}

// A sprite without its mask covers its rectangle: PUT with PSET, one array;
// AfficheSprite draws it so when given the sprite for its mask, and draws the
// frames of a sheet from their first element.
TEST(Info, BasicDrawsASpriteWithoutMaskWithPsetAndEveryPairThroughAfficheSprite)
{
    // Three ways to get a pair are prepared: a sprite with no mask beside it, a sheet cut without
    // --mask, and a sprite whose mask alone is named on the command line.
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(9, 4));
    fixtures::writeBitmap(dir.path() / "PLANCHE.BMP", fixtures::stripes(32, 8));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    // The sheet of 32x8 becomes four frames of 8x8. Each takes 4 + 1 * 4 * 8 = 36 bytes, or 18
    // words, so frame k starts at element k * 18.
    ASSERT_EQ(command(dir.path(), {"convert", "--grid", "8x8", (dir.path() / "PLANCHE.BMP").string()}).status, 0);
    // A copy under another name is the simplest way to a good sprite whose mask is missing:
    // BALLE.msk does not belong to it.
    tools::writeFile(dir.path() / "SEUL.spt", layout::readBytes(dir.path() / "BALLE.spt"));
    const auto result = command(dir.path(), {"info", "--basic", (dir.path() / "SEUL.spt").string(),
                                             (dir.path() / "PLANCHE.spt").string(), (dir.path() / "BALLE.msk").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string& basic = result.out;
    EXPECT_EQ(quickbasic::listingFaults(basic), std::vector<std::string>{}) << basic;
    // The sheet has its frames' durations too (PlancheTops, PlancheMs).
    EXPECT_EQ(dimmed(basic), (std::vector<std::string>{"SeulSpr", "PlancheSpr", "PlancheTops", "BalleSpr", "BalleMsk"}));
    // The blocks follow the order of the files given. BALLE comes last with mask and sprite,
    // though only its mask was named, and the body of AfficheSprite comes after the code that
    // calls it.
    const std::vector<std::string> inOrder = {
        "DECLARE SUB AfficheSprite (x AS INTEGER, y AS INTEGER, sprite() AS INTEGER, masque() AS INTEGER, debut AS INTEGER)\n",
        "' SEUL.msk n'existe pas encore",
        "PUT (x, y), SeulSpr(0), PSET\n",
        "AfficheSprite x%, y%, SeulSpr(), SeulSpr(), 0\n",
        "PUT (x, y), PlancheSpr(k * 18), PSET\n",
        "AfficheSprite x%, y%, PlancheSpr(), PlancheSpr(), k * 18\n",
        "PUT (x, y), BalleMsk(0), AND\n",
        "PUT (x, y), BalleSpr(0), OR\n",
        "AfficheSprite x%, y%, BalleSpr(), BalleMsk(), 0\n",
        "SUB AfficheSprite (",
    };
    ASSERT_NO_FATAL_FAILURE(expectInOrder(basic, inOrder));
    // The listing mentions the missing file SEUL.msk in a comment, but no array is named after it.
    EXPECT_EQ(basic.find("SeulMsk"), std::string::npos) << "no array for a mask that is not there";
    EXPECT_EQ(basic.find("PlancheMsk"), std::string::npos);
    // The two sides are equal only when there is no carriage return at all.
    EXPECT_EQ(std::count(basic.begin(), basic.end(), '\n') - std::count(basic.begin(), basic.end(), '\r'),
              std::count(basic.begin(), basic.end(), '\n')) << "LF alone on standard output";
}

// The text a DOS editor reads of `utf8`: the one accented letter of these
// names in CP850 (é is 0x82 in IBM's table), CR LF.
std::string asDosText(const std::string& utf8)
{
    // é, è, à and ê in UTF-8 and in CP850.
    const std::pair<const char*, char> accents[] = {{"\xC3\xA9", '\x82'}, {"\xC3\xA8", '\x8A'}, {"\xC3\xA0", '\x85'},
                                                    {"\xC3\xAA", '\x88'}};
    std::string dos;
    // Letters outside the table pass through byte by byte, so a test that brings in another accent
    // has to add it to the table first; otherwise the expected text would keep its UTF-8 bytes.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Two bytes are compared, the length of each of these letters in UTF-8. At the last byte
        // of the text compare takes the one that is left, which matches nothing.
        const auto accent = std::find_if(std::begin(accents), std::end(accents),
                                         [&](const auto& a) { return utf8.compare(i, 2, a.first) == 0; });
        if (accent != std::end(accents)) {
            dos += accent->second;
            // Steps over the second byte of the letter; the loop steps over the first.
            ++i;
        } else {
            dos += utf8[i] == '\n' ? std::string("\r\n") : std::string(1, utf8[i]);
        }
    }
    return dos;
}

// The comments of --basic as a file of -o gives them, with their accents,
// from the plain words of a terminal: those of a picture and its pair.
std::string accented(std::string lines)
{
    // Whole phrases are listed because a word alone does not tell: "a" is a verb in one comment
    // and "à" in another. Some literals are split after \xA9, since the c and a of "cran" would be
    // read as more digits of the escape.
    const std::pair<std::string, std::string> words[] = {
        {", apres SCREEN 12", ", apr\xC3\xA8s SCREEN 12"},
        {"commence a l'element debut", "commence \xC3\xA0 l'\xC3\xA9l\xC3\xA9ment debut"},
        {"sans masque, donne pour", "sans masque, donn\xC3\xA9 pour"},
        {"tout entiere sur l'ecran", "tout enti\xC3\xA8re sur l'\xC3\xA9" "cran"},
        {"meme au bord de l'ecran", "m\xC3\xAAme au bord de l'\xC3\xA9" "cran"},
        {"arrete le programme (File not found) sans etre cree",
         "arr\xC3\xAAte le programme (File not found) sans \xC3\xAAtre cr\xC3\xA9\xC3\xA9"},
        {"il en faut de 4 a\"", "il en faut de 4 \xC3\xA0\""},
        {"Au bord de l'ecran, que PUT refuse : les seuls points visibles, un a un",
         "Au bord de l'\xC3\xA9" "cran, que PUT refuse : les seuls points visibles, un \xC3\xA0 un"},
        {"apres les 4 de l'en-tete", "apr\xC3\xA8s les 4 de l'en-t\xC3\xAAte"},
    };
    // The search goes on after the text just put in, so a replacement is not looked at again and
    // the loop ends.
    for (const auto& [plain, with] : words)
        for (auto at = lines.find(plain); at != std::string::npos; at = lines.find(plain, at + with.size()))
            lines.replace(at, plain.size(), with);
    return lines;
}

std::string fileText(const std::filesystem::path& file)
{
    // Read as bytes, so that carriage returns and CP850 codes reach the comparisons just as they
    // are stored.
    const auto bytes = layout::readBytes(file);
    return {bytes.begin(), bytes.end()};
}

TEST(Info, OutputFileHoldsTheLinesAsDosTextAndIsNoneOfTheFilesTheyUse)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    // Paths as the command line receives them; a "./" in the name is kept, which one of the cases
    // below needs.
    const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    const std::string ete = "\xC3\xA9t\xC3\xA9";  // été, in UTF-8
    fixtures::writeBitmap(at(ete + ".bmp"), fixtures::stripes(9, 4));
    const auto converted = command(dir.path(), {"convert", "--mask", at(ete + ".bmp")});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    // --basic starts from the picture and --data from the pair, so both kinds of listing are
    // written to a file once. The second run writes over the JEU.BAS of the first.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "--basic", at(ete + ".bmp")},
                                                {"info", "--data", at(ete + ".spt"), at(ete + ".msk")}}) {
        SCOPED_TRACE(args[1]);
        const auto printed = command(dir.path(), args);
        ASSERT_EQ(printed.status, 0) << printed.errors;
        // Makes sure that the name is there in UTF-8 before its conversion is judged; without it
        // the comparison below could pass and prove nothing about accents.
        ASSERT_NE(printed.out.find(ete), std::string::npos) << "UTF-8 on standard output";
        auto withOutput = args;
        withOutput.insert(withOutput.end(), {"-o", at("JEU.BAS")});
        const auto written = command(dir.path(), withOutput);
        ASSERT_EQ(written.status, 0) << written.errors;
        // With -o the lines go to the file and nothing is left on standard output.
        EXPECT_EQ(written.out, "");
        const std::string bytes = fileText(at("JEU.BAS"));
        // The printed listing is the source of the expected file. For --basic the comments gain
        // their accents first, then the whole is turned into CP850 with CR LF; for --data only the
        // conversion is needed.
        EXPECT_EQ(bytes, asDosText(args[1] == "--basic" ? accented(printed.out) : printed.out));
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        // The name été in CP850, looked for apart from the helper so that the result does not rest
        // on asDosText alone.
        EXPECT_NE(bytes.find("\x82t\x82"), std::string::npos);
    }

    // Every file the lines read or load stays as it is.
    struct Case {
        std::vector<std::string> args;
        std::string output;
    };
    // Only the first case and the last name a given file as the output. The second writes the
    // mask's path with "./", so comparing the paths as text would miss it. The others aim at the
    // other half of the pair, the mask of a picture, and the PAL.BMP that is read when no
    // --palette is given.
    const Case cases[] = {
        {{"info", "--basic", at(ete + ".spt")}, at(ete + ".spt")},
        {{"info", "--basic", at(ete + ".spt")}, at("./" + ete + ".msk")},
        {{"info", "--data", at(ete + ".msk")}, at(ete + ".spt")},
        {{"info", "--basic", at(ete + ".bmp")}, at(ete + ".msk")},
        {{"info", "--basic", at(ete + ".bmp")}, at("SPRITES/PAL.BMP")},
        {{"info", "--basic", "--palette", at(ete + ".bmp"), at(ete + ".spt")}, at(ete + ".bmp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Read before the command and again after it: the message alone would not prove that the
        // file was left as it was.
        const std::string before = fileText(c.output);
        auto args = c.args;
        args.insert(args.end(), {"-o", c.output});
        const auto refused = command(dir.path(), args);
        EXPECT_EQ(refused.status, 1);
        // The message repeats the path as it was typed, "./" included.
        EXPECT_EQ(refused.errors, "sprite12 info : " + c.output +
                                      " est un des fichiers que ces lignes lisent ou chargent : elles iraient dessus\n");
        EXPECT_EQ(fileText(c.output), before);
    }

    // Status 2 marks a command line that makes no sense, where the cases around it end in 1 for
    // files that could not be used.
    const auto plain = command(dir.path(), {"info", at(ete + ".spt"), "-o", at("X.BAS")});
    EXPECT_EQ(plain.status, 2) << "-o goes with --basic or --data";
    const auto none = command(dir.path(), {"info", "--basic", at("absent.spt"), "-o", at("RIEN.BAS")});
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(std::filesystem::exists(at("RIEN.BAS"))) << "no lines, no file";
    // The folder of the output is not created when it is missing, and the message says why the
    // writing failed.
    const auto lost = command(dir.path(), {"info", "--basic", at(ete + ".spt"), "-o", at("absent/JEU.BAS")});
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.errors, "sprite12 info : écriture de " + at("absent/JEU.BAS") + " impossible : répertoire introuvable\n");
}

TEST_F(Animation, BasicGivesTheDurationsInTimerTicksAndMs)
{
    // The sprite is needed by the second turn of the loop, which names MARCHE.spt and still
    // expects the durations of the GIF next to it.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("MARCHE.GIF")}).status, 0);
    // From the picture, and from its sprite with the picture beside it.
    for (const char* file : {"MARCHE.GIF", "MARCHE.spt"}) {
        SCOPED_TRACE(file);
        const auto basic = command(dir.path(), {"info", "--basic", at(file)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        // The PC timer ticks about 18.2 times a second, or every 54.9 ms. The frames of 100, 200,
        // 300 and 400 ms are 1.8, 3.6, 5.5 and 7.3 ticks, which round to 2, 4, 5 and 7. Ticks are
        // stored before milliseconds, in the order the two READ loops expect.
        for (const char* line : {"DIM MarcheTops(0 TO 3) AS INTEGER, MarcheMs(0 TO 3) AS INTEGER\n",
                                 "RESTORE MarcheDurees\n", "FOR i% = 0 TO 3: READ MarcheTops(i%): NEXT i%\n",
                                 "FOR i% = 0 TO 3: READ MarcheMs(i%): NEXT i%\n", "MarcheDurees:\nDATA 2,4,5,7\n"
                                 "DATA 100,200,300,400\n"})
            EXPECT_NE(basic.out.find(line), std::string::npos) << line << basic.out;
        // The CONST lines come from tags alone, so a picture without any must not have one.
        EXPECT_EQ(basic.out.find("CONST"), std::string::npos) << "a GIF has no tags";
    }
}

// Describing needs no mapping: a GIF and an Aseprite file whose colours the
// palette lacks are described whole, the lacking colours a remark, and their
// sprites' lines take the real durations from them.
TEST_F(OffPalette, InfoDescribesPicturesWhateverThePaletteLacks)
{
    for (const char* picture : {"HORS.GIF", "HORSA.aseprite"}) {
        SCOPED_TRACE(picture);
        const auto info = command(dir.path(), {"info", at(picture)});
        ASSERT_EQ(info.status, 0) << info.errors;
        // The missing colours are a remark within the description on standard output; they are no
        // error, and the status stays 0.
        EXPECT_EQ(info.errors, "");
        for (int k = 0; k < walk::kFrames; ++k)
            EXPECT_NE(info.out.find("  image " + std::to_string(k) + "            : " + std::to_string(walk::kOffPaletteMs[k]) + " ms\n"),
                      std::string::npos) << info.out;
        for (const char* line : {"  images             : 4\n", "  couleurs           : 4 différentes\n",
                                 "  rognage            : 6x5 en (0, 0) avec --trim\n",
                                 "  transparence       : aucune, l'image est opaque\n",
                                 "  remarque           : 4 couleurs absentes de la palette, la première #2060FF en (0, 0) : "
                                 "convert refusera l'image sans --nearest ni --dither (ou choisissez les registres avec "
                                 "sprite12 palette)\n"})
            EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
        // The word used for files that cannot be read must not appear beside a picture that is
        // described in full.
        EXPECT_EQ(info.out.find("refusé"), std::string::npos) << info.out;
        // What the remark says of convert holds.
        const auto refused = command(dir.path(), {"convert", at(picture)});
        // convert names the same first colour at the same place as the remark, so that the two
        // agree on what is missing.
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.errors.find("couleur #2060FF absente de la palette, en (0, 0)"), std::string::npos) << refused.errors;
        // PALETTE lines that would not show its colours are refused, with the remark.
        const auto lines = command(dir.path(), {"info", "--basic", at(picture)});
        // Describing and giving code differ here: the same picture passes plain info, but --basic
        // would print a palette in which its colours do not exist. With --nearest the user accepts
        // that, and the status is 0 again.
        EXPECT_EQ(lines.status, 1);
        EXPECT_NE(lines.errors.find(" : 4 couleurs absentes de la palette, la première #2060FF"), std::string::npos) << lines.errors;
        EXPECT_EQ(command(dir.path(), {"info", "--basic", "--nearest", at(picture)}).status, 0);
    }
    for (const char* sprite : {"HORS.spt", "HORSA.spt"}) {
        SCOPED_TRACE(sprite);
        const auto basic = command(dir.path(), {"info", "--basic", at(sprite)});
        ASSERT_EQ(basic.status, 0) << basic.errors;
        // A sprite file holds no durations, so these figures can only come from the picture beside
        // it, even though its colours are not in the palette.
        EXPECT_NE(basic.out.find("DATA 100,250,500,70\n"), std::string::npos) << basic.out;
        // That comment goes with durations made up for want of any, and must be absent where the
        // real ones were found.
        EXPECT_EQ(basic.out.find("a changer"), std::string::npos) << basic.out;
    }
}

// A sheet has frames and no durations: each takes 100 ms.
TEST_F(Animation, BasicGivesASheetItsFramesAt100Ms)
{
    // One plain colour is enough, as only the cutting matters: 20x8 in cells of 10x8 gives two
    // frames. convert accepts this red without --nearest, so the palette has it.
    std::vector<outside::Rgba8> pixels(20 * 8, {170, 0, 0, 255});
    outside::writeWith("convert {in} PNG24:{out}", dir.path() / "PLANCHE.PNG", 20, 8, pixels);
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--grid", "10x8", at("PLANCHE.PNG")}).status, 0);
    const auto basic = command(dir.path(), {"info", "--basic", at("PLANCHE.spt")});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    // The comment tells the user that the figure is a default to be changed. At about 54.9 ms a
    // tick, 100 ms gives the 2 in the first DATA line.
    EXPECT_NE(basic.out.find("' La duree de chaque image (100 ms, a changer)"), std::string::npos) << basic.out;
    EXPECT_NE(basic.out.find("PlancheDurees:\nDATA 2,2\nDATA 100,100\n"), std::string::npos) << basic.out;
}

TEST_F(AsepriteWalk, InfoListsTheFramesTagsAndLayers)
{
    const auto info = command(dir.path(), {"info", at("HEROS.aseprite")});
    ASSERT_EQ(info.status, 0) << info.errors;
    // The lines cover both ends of the animation: frame 0 belongs to the first tag and frame 3 to
    // the second. Each tag is then listed with its own range and direction, and the trimmed size
    // with the place it was cut from.
    for (const char* line : {" : Aseprite\n", "  calques            : sol, corps\n", "  images             : 4\n",
                             "  image 0            : 100 ms, marche\n", "  image 3            : 400 ms, saut\n",
                             "  étiquette          : marche : images 0 à 1, en avant\n",
                             "  étiquette          : saut : images 2 à 3, aller-retour\n",
                             "  rognage            : 6x6 en (1, 2) avec --trim\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

// A file whose tags all cover all its frames: each frame line names a few
// tags or counts them, the tags are listed once, and --basic gives each its
// constants, so that both stay in proportion to the frames and the tags.
TEST(Info, ManyTagsOverManyFramesStayInProportion)
{
    harness::TempDir dir;
    asefile::Sprite sprite;
    sprite.width = 1, sprite.height = 1;
    sprite.layers = {{.name = "calque"}};
    // Large enough for the two ways of growing to differ clearly: 300 + 400 lines against some
    // 120,000 mentions of a tag if each frame named all of its own.
    constexpr int kFrames = 300, kTags = 400;
    sprite.frames.resize(kFrames);
    sprite.frames[0].cels = {{.layer = 0, .image = asefile::rgba(1, 1, [](int, int) { return asefile::Colour{0, 0, 170, 255}; })}};
    // The later frames hold links instead of images, so the pixel is stored once, however many
    // frames there are.
    for (int k = 1; k < kFrames; ++k) sprite.frames[static_cast<std::size_t>(k)].cels = {{.layer = 0, .kind = asefile::CelKind::linked}};
    for (int t = 0; t < kTags; ++t) sprite.tags.push_back({.name = "pas", .from = 0, .to = kFrames - 1});
    // The first tag is narrowed to frame 0. Frame 0 is then covered by 400 tags and the others by
    // 399, which shows that the count is made frame by frame.
    sprite.tags.front().name = "seul";
    sprite.tags.front().to = 0;
    asefile::save(dir.path() / "PAS.aseprite", asefile::write(sprite));
    const auto info = command(dir.path(), {"info", (dir.path() / "PAS.aseprite").string()});
    ASSERT_EQ(info.status, 0) << info.errors;
    EXPECT_NE(info.out.find("  image 0            : 100 ms, 400 étiquettes (voir plus bas)\n"), std::string::npos);
    EXPECT_NE(info.out.find("  image 1            : 100 ms, 399 étiquettes (voir plus bas)\n"), std::string::npos);
    EXPECT_NE(info.out.find("  étiquette          : seul : image 0, en avant\n"), std::string::npos);
    // 64 bytes a line on average allows 44,800 in all. Naming "pas" 399 times in nearly every
    // frame would take more than 350,000.
    EXPECT_LT(info.out.size(), 64u * (kFrames + kTags)) << "a line a frame and a line a tag";

    ASSERT_EQ(command(dir.path(), {"convert", (dir.path() / "PAS.aseprite").string()}).status, 0);
    // The tags are read from the Aseprite file beside the sprite, as the sprite itself has none.
    const auto basic = command(dir.path(), {"info", "--basic", (dir.path() / "PAS.spt").string()});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    EXPECT_NE(basic.out.find("CONST PasFirst = 0, PasLast = 299"), std::string::npos);
    // The 399 tags named "pas" need constants of their own: the first keeps the plain name and the
    // following are numbered from 2, so the last is Pas399.
    EXPECT_NE(basic.out.find("CONST Pas399First = 0, Pas399Last = 299"), std::string::npos);
}

// A frame covered by a few tags names them, in their order.
TEST_F(AsepriteWalk, AFrameNamesTheFewTagsThatCoverIt)
{
    asefile::Sprite sprite;
    sprite.width = 1, sprite.height = 1;
    sprite.layers = {{.name = "calque"}};
    sprite.frames.resize(3);
    for (auto& frame : sprite.frames) frame.cels = {{.layer = 0, .image = asefile::rgba(1, 1, [](int, int) { return asefile::Colour{0, 0, 170, 255}; })}};
    // The ranges are nested so that frame 0 has one tag, frame 1 two and frame 2 four. The first
    // two are named in the order of the list, and the third is past the number that is still
    // written out.
    sprite.tags = {{.name = "a", .from = 0, .to = 2}, {.name = "b", .from = 1, .to = 2}, {.name = "c", .from = 2, .to = 2},
                   {.name = "d", .from = 2, .to = 2}};
    asefile::save(dir.path() / "TROIS.aseprite", asefile::write(sprite));
    const auto info = command(dir.path(), {"info", at("TROIS.aseprite")});
    ASSERT_EQ(info.status, 0) << info.errors;
    for (const char* line : {"  image 0            : 100 ms, a\n", "  image 1            : 100 ms, a, b\n",
                             "  image 2            : 100 ms, 4 étiquettes (voir plus bas)\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

TEST(BitmapLayouts, InfoStatesTheHeaderTheOffsetTheColoursTheCompressionAndTheBytesAfterTheRows)
{
    harness::TempDir dir;
    const auto picture = fixtures::stripes(13, 5);
    // Thirteen pixels take 52 bits, padded to 8 bytes, so five rows are the 40 bytes reported.
    // With two colours of 4 bytes, the pixels start at 14 + 40 + 8 = 62.
    Handmade twoColours = uncompressed(picture);
    twoColours.table.resize(2);
    twoColours.coloursUsed = 2;
    // Keeps the lowest bit of each of the two pixels in a byte, so that every index is 0 or 1 and
    // has its colour in the shortened table.
    for (auto& byte : twoColours.pixels) byte &= 0x11;
    Bytes padded = bytesOf(twoColours);
    // Added after bytesOf has written the sizes, so the header does not count these ten bytes:
    // they are what the report calls too many.
    padded.insert(padded.end(), 10, 0);
    tools::writeFile(dir.path() / "A.BMP", padded);
    // In the order of Handmade's fields: the height of -3 stores the rows top-down, 0 colours used
    // stands for the full table of 16, and compression 2 is RLE4.
    tools::writeFile(dir.path() / "RLE.BMP", bytesOf({40, 9, -3, vgaTable(), 0, 2, kRleStream}));

    const auto a = command(dir.path(), {"info", (dir.path() / "A.BMP").string()});
    EXPECT_EQ(a.status, 0) << a.errors;
    for (const char* line : {"en-tête            : BITMAPINFOHEADER (40 octets)\n", "taille             : 13x5\n",
                             "compression        : aucune\n", "début des pixels   : octet 62\n",
                             "couleurs           : 2\n", "octets d'image     : 40\n",
                             "octets en trop     : 10 après les lignes (ni affichés ni convertis)\n"})
        EXPECT_NE(a.out.find(line), std::string::npos) << line << a.out;

    const auto rle = command(dir.path(), {"info", (dir.path() / "RLE.BMP").string()});
    EXPECT_EQ(rle.status, 0) << rle.errors;
    for (const char* line : {"taille             : 9x3 (lignes de haut en bas)\n", "compression        : RLE4\n",
                             "couleurs           : 16\n", "octets d'image     : 24\n"})
        EXPECT_NE(rle.out.find(line), std::string::npos) << line << rle.out;
    // The stream ends with its end mark at the last byte of the file, so nothing is left over to
    // report.
    EXPECT_EQ(rle.out.find("octets en trop"), std::string::npos) << rle.out;
}

// The PALETTE lines of the sample PAL.BMP: its table, six bits a component.
TEST(InfoBasic, PaletteLinesGiveThePicturesTableInSixBits)
{
    const std::filesystem::path palBmp = std::filesystem::path(SPRITE12_SOURCE_DIR) / "SPRITES" / "PAL.BMP";
    const Bytes bytes = layout::readBytes(palBmp);
    // The command runs from the folder that contains SPRITES, two levels above the file.
    const auto basic = command(palBmp.parent_path().parent_path(), {"info", "--basic", palBmp.string()});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    // The table follows the 14 bytes of file header and the information header, whose length is
    // read from the file itself and not taken to be 40.
    const std::size_t table = 14 + layout::le32(bytes, 14);
    std::istringstream lines(basic.out);
    int seen = 0;
    for (std::string line; std::getline(lines, line);) {
        // `seen` counts the PALETTE lines only, and serves both as the register expected next and
        // as the index of its colour in the table; lines out of order fail at once.
        if (!line.starts_with("PALETTE ")) continue;
        const std::size_t at = table + 4 * seen;
        // The file stores blue, green, red and a fourth byte, and PALETTE takes blue * 65536 +
        // green * 256 + red. Dropping two bits turns 0-255 into 0-63: a component of 170 becomes
        // 42.
        const long code = 65536L * (bytes[at] >> 2) + 256L * (bytes[at + 1] >> 2) + (bytes[at + 2] >> 2);
        // The space after the number is part of the comparison; without it 42 would also match
        // 420.
        EXPECT_TRUE(line.starts_with("PALETTE " + std::to_string(seen) + ", " + std::to_string(code) + " ")) << line;
        ++seen;
    }
    EXPECT_EQ(seen, 16) << basic.out;
}

// Pictures of one palette give its 16 PALETTE lines once, under all their
// names; a picture of another palette its own; a picture alone its lines as
// ever.
TEST(InfoBasic, PicturesSharingAPaletteGiveItsLinesOnce)
{
    harness::TempDir dir;
    std::array<tools::Bgr, 16> other = tools::vgaPalette();
    // In the order blue, green, red. Shifted by two bits these are 2, 50 and 7, and 2 * 65536 + 50
    // * 256 + 7 = 143879, the value expected for register 3 below.
    other[3] = {10, 200, 30};
    const char* const names[] = {"ARBRE.BMP", "BALLE.BMP", "CIEL.BMP", "DALLE.BMP", "ECHELLE.BMP", "FEUILLE.BMP",
                                 "GRILLE.BMP", "HERBE.BMP", "ILE.BMP", "JARRE.BMP"};
    std::vector<std::string> args{"info", "--basic"};
    for (const char* name : names) {
        fixtures::writeBitmap(dir.path() / name, fixtures::stripes(8, 4));
        args.push_back((dir.path() / name).string());
    }
    fixtures::writeBitmap(dir.path() / "AUTRE.BMP", fixtures::stripes(8, 4), other);
    // The odd picture goes in third place, between BALLE and CIEL, so pictures must be gathered by
    // palette even when they are not neighbours. BALLE is then given a second time and must still
    // be named once.
    args.insert(args.begin() + 4, (dir.path() / "AUTRE.BMP").string());
    args.push_back((dir.path() / "BALLE.BMP").string());
    const auto shared = command(dir.path(), args);
    ASSERT_EQ(shared.status, 0) << shared.errors;
    std::size_t blocks = 0;
    // Each set of colours has one line for register 0, so counting those counts the sets: two for
    // eleven pictures.
    for (auto at = shared.out.find("PALETTE 0, "); at != std::string::npos; at = shared.out.find("PALETTE 0, ", at + 1)) ++blocks;
    EXPECT_EQ(blocks, 2u) << shared.out;
    // Ten names are too many for one line, so the comment is continued on a second, which needs
    // its own quote to remain a comment. The set of ARBRE comes first because that picture was
    // given first.
    ASSERT_NO_FATAL_FAILURE(expectInOrder(
        shared.out, {"\n' Les couleurs de ARBRE.BMP, BALLE.BMP, CIEL.BMP, DALLE.BMP, ECHELLE.BMP,\n"
                     "' FEUILLE.BMP, GRILLE.BMP, HERBE.BMP, ILE.BMP et JARRE.BMP, apres SCREEN 12\nPALETTE 0, 0 ",
                     "PALETTE 3, 2763264 ' rouge 0, vert 42, bleu 42\n", "PALETTE 15, ",
                     "\n' Les couleurs de AUTRE.BMP, apres SCREEN 12\nPALETTE 0, 0 ",
                     "PALETTE 3, 143879 ' rouge 7, vert 50, bleu 2\n", "PALETTE 15, "}));
    EXPECT_EQ(quickbasic::listingFaults(shared.out), std::vector<std::string>{}) << shared.out;

    // The shorter forms of the same comment: two names joined by "et" without a comma, and one
    // name by itself.
    const auto two = command(dir.path(), {"info", "--basic", (dir.path() / "CIEL.BMP").string(), (dir.path() / "ILE.BMP").string()});
    EXPECT_NE(two.out.find("\n' Les couleurs de CIEL.BMP et ILE.BMP, apres SCREEN 12\nPALETTE 0, "), std::string::npos) << two.out;
    const auto alone = command(dir.path(), {"info", "--basic", (dir.path() / "CIEL.BMP").string()});
    EXPECT_NE(alone.out.find("\n' Les couleurs de CIEL.BMP, apres SCREEN 12\nPALETTE 0, "), std::string::npos) << alone.out;
}

// The comments of a file of -o, in CP850, carry their accents, as iconv
// reads them; on standard output they stay ASCII, which a DOS editor reads
// the same when the lines are sent on into a .bas, and only the accents
// differ. Both are lines QuickBASIC takes.
TEST_F(AsepriteWalk, BasicWritesItsCommentsWithAccentsInADosFileAndPlainOnTheTerminal)
{
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--trim", at("HEROS.aseprite")}).status, 0);
    // Only the tag "saut" is converted, so the sprite has 2 frames against the 4 of its picture.
    // That is what brings out the comment on tags and durations that do not fit, and the default
    // of 100 ms.
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--bsave", "--tag", "saut", at("INDEXE.aseprite")}).status, 0);
    const std::vector<std::string> args{"info", "--basic", at("HEROS.aseprite"), at("INDEXE.aseprite")};
    const auto printed = command(dir.path(), args);
    ASSERT_EQ(printed.status, 0) << printed.errors;
    auto withOutput = args;
    withOutput.insert(withOutput.end(), {"-o", at("JEU.BAS")});
    const auto written = command(dir.path(), withOutput);
    ASSERT_EQ(written.status, 0) << written.errors;
    const std::string decodedFile = (dir.path() / "JEU.TXT").string();
    // iconv reads the file independently of the program's own conversion, so an error in its table
    // of characters cannot hide. It has to be installed, and the quotes keep the shell from
    // splitting the paths.
    ASSERT_EQ(std::system(("iconv -f CP850 -t UTF-8 '" + (dir.path() / "JEU.BAS").string() + "' > '" + decodedFile + "'").c_str()), 0);
    std::string decoded = fileText(decodedFile);
    // Checked before the carriage returns are taken out, since afterwards nothing would show that
    // they had been there.
    ASSERT_NE(decoded.find("\r\n"), std::string::npos);
    decoded = std::regex_replace(decoded, std::regex("\r\n"), "\n");

    // Each pair is the plain wording and the accented one. Both must be found, so a comment that
    // is reworded in the program has to be changed here as well.
    const std::pair<const char*, const char*> comments[] = {
        {"' Les couleurs de HEROS.aseprite et INDEXE.aseprite, apres SCREEN 12\n",
         "' Les couleurs de HEROS.aseprite et INDEXE.aseprite, après SCREEN 12\n"},
        {"' Rogne par convert --trim : a poser en (x + ", "' Rogné par convert --trim : à poser en (x + "},
        {"' Les etiquettes de HEROS.aseprite : leur premiere et leur derniere image\n",
         "' Les étiquettes de HEROS.aseprite : leur première et leur dernière image\n"},
        {"' La duree de chaque image (HEROS.aseprite)", "' La durée de chaque image (HEROS.aseprite)"},
        {"' L'image k (de 0 a 3) en (x, y)", "' L'image k (de 0 à 3) en (x, y)"},
        {"' L'image k (de 0 a 1) en (x, y)", "' L'image k (de 0 à 1) en (x, y)"},
        {"' INDEXE.aseprite a 4 images et INDEXE.spt 2 : ni ses etiquettes ni ses durees ne vont au sprite\n",
         "' INDEXE.aseprite a 4 images et INDEXE.spt 2 : ni ses étiquettes ni ses durées ne vont au sprite\n"},
        {"' La duree de chaque image (100 ms, a changer)", "' La durée de chaque image (100 ms, à changer)"},
        {"' BLOAD a l'adresse du tableau : l'en-tete du fichier", "' BLOAD à l'adresse du tableau : l'en-tête du fichier"},
        {"l'image qui commence a l'element debut du sprite", "l'image qui commence à l'élément debut du sprite"},
        {"un sprite sans masque, donne pour son propre masque", "un sprite sans masque, donné pour son propre masque"},
        {"tout entiere sur l'ecran", "tout entière sur l'écran"},
        {"meme au bord de l'ecran", "même au bord de l'écran"},
        {"arrete le programme (File not found) sans etre cree", "arrête le programme (File not found) sans être créé"},
        {"il en faut de 4 a\"", "il en faut de 4 à\""},
        {"Au bord de l'ecran, que PUT refuse : les seuls points visibles, un a un",
         "Au bord de l'écran, que PUT refuse : les seuls points visibles, un à un"},
        {"apres les 4 de l'en-tete", "après les 4 de l'en-tête"},
    };
    // The accented phrases are put back into plain ones in a copy. If the copy then equals the
    // terminal's listing, the two differ in nothing but the phrases of the table.
    std::string plainAgain = decoded;
    for (const auto& [plain, with] : comments) {
        EXPECT_NE(printed.out.find(plain), std::string::npos) << plain << "\n" << printed.out;
        EXPECT_NE(decoded.find(with), std::string::npos) << with << "\n" << decoded;
        // Searching again from the next character is enough: the plain text just put in has no
        // accents and cannot match.
        for (auto at = plainAgain.find(with); at != std::string::npos; at = plainAgain.find(with, at + 1))
            plainAgain.replace(at, std::string(with).size(), plain);
    }
    EXPECT_EQ(plainAgain, printed.out);
    EXPECT_TRUE(std::all_of(printed.out.begin(), printed.out.end(), [](char c) { return c > 0; })) << "ASCII on the terminal";
    EXPECT_EQ(quickbasic::listingFaults(printed.out), std::vector<std::string>{}) << printed.out;
    // The decoded text is checked too, because it is the listing a user would load from the file.
    EXPECT_EQ(quickbasic::listingFaults(decoded), std::vector<std::string>{}) << decoded;
}

// DATA lines read back as QuickBASIC reads them give the file's words.
TEST(InfoData, TheWordsReadBackAreTheFilesWords)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(),
                                   (dir.path() / "BALLE.BMP").string()}).status, 0);
    // The plain sprite is the reference for both turns of the loop. The BSAVE file holds the same
    // array after 7 bytes of its own, which must not show up among the words.
    const Bytes file = layout::readBytes(dir.path() / "BALLE.spt");
    for (const auto& given : {dir.path() / "BALLE.spt", dir.path() / "b" / "BALLE.spt"}) {
        SCOPED_TRACE(given.string());
        const auto data = command(dir.path(), {"info", "--data", given.string()});
        ASSERT_EQ(data.status, 0) << data.errors;
        std::vector<int> words;
        std::istringstream lines(data.out);
        for (std::string line; std::getline(lines, line);) {
            // Every line is held to 80 columns, the width of a DOS screen, and not just the DATA
            // lines.
            EXPECT_LE(line.size(), 80u) << line;
            if (!line.starts_with("DATA ")) continue;
            std::istringstream values(line.substr(5));
            for (std::string value; std::getline(values, value, ',');) {
                ASSERT_TRUE(value.starts_with("&H")) << value;
                // The digits are read as a value from 0 to 65535 and then taken as a signed word,
                // as QuickBASIC does for an INTEGER: &HFFFF becomes -1. The check in between
                // refuses a number of more than 16 bits, which the cast would cut short unnoticed.
                const long unsigned16 = std::stol(value.substr(2), nullptr, 16);
                ASSERT_LE(unsigned16, 0xFFFF);
                words.push_back(static_cast<std::int16_t>(unsigned16));
            }
        }
        // Compared before the loop, so that every index is valid in both: 140 words for the 280
        // bytes of a 23x23 sprite.
        ASSERT_EQ(words.size() * 2, file.size());
        for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(words[i], layout::word(file, i)) << i;
        // The same last index must appear in the DIM and in the READ loop, 139 here; a larger one
        // in the loop would run out of array and of DATA.
        const std::string last = std::to_string(words.size() - 1);
        EXPECT_NE(data.out.find("DIM BalleSpr(0 TO " + last + ") AS INTEGER\n"), std::string::npos) << data.out;
        EXPECT_NE(data.out.find("RESTORE BalleSprDonnees\nFOR i% = 0 TO " + last + ": READ BalleSpr(i%): NEXT i%\n"),
                  std::string::npos) << data.out;
        // The label stands on the line just before its first DATA, where RESTORE sends the
        // reading.
        EXPECT_NE(data.out.find("\nBalleSprDonnees:\nDATA "), std::string::npos) << data.out;
    }
    // Unlike --basic, which accepts a picture for its colours and its sprite, --data needs the
    // words of an image array and refuses a bitmap, naming the command that makes a sprite of it.
    const auto picture = command(dir.path(), {"info", "--data", (dir.path() / "BALLE.BMP").string()});
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(picture.errors, "sprite12 info : " + (dir.path() / "BALLE.BMP").string() +
                                  " : ce n'est pas un sprite ni un masque mais une image BMP (sprite12 convert en fait un sprite)\n");
}

}  // namespace
