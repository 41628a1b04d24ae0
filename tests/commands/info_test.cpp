// sprite12 info: what the viewer needs to show a bitmap straight, what a
// sprite file holds, and the QuickBASIC lines that load and draw it.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "harness.h"
#include "layout.h"

namespace {

using fixtures::command;

// The keys info gives, pressed in the viewer, make the picture straight: the
// sprite then holds the bitmap's own pixels.
TEST(Info, GivesTheStraightWidthTheViewerReallyNeeds)
{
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
        EXPECT_NE(report.out.find("octets d'image     : " + std::to_string(layout::arrayBytes(width, 3) - 4) + "\n"),
                  std::string::npos) << report.out;

        int straight = 0;
        const std::string keys = fixtures::keysOf(report.out, straight);
        const int k = (width + 7) / 8;
        EXPECT_TRUE(straight == 8 * k - 2 || straight == 8 * k - 1) << straight;
        auto r = harness::run(dir.path(), "3image{Enter}" + keys + "{Enter}x");
        ASSERT_EQ(r->status, 3) << r->errors;
        const auto sprite = layout::readBytes(dir.path() / "SPRITES/image.spt");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(layout::arrayPixel(sprite, x, y), picture.at(x, y)) << x << "," << y;
    }
}

TEST(Info, DescribesSpriteFilesTheirCompletenessAndTheirArray)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "VAISSEAU.BMP", fixtures::stripes(100, 50));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "VAISSEAU.BMP").string()}).status, 0);
    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(),
                                   (dir.path() / "VAISSEAU.BMP").string()}).status, 0);
    // As the program once wrote them: one word short of the image array.
    auto old = layout::readBytes(dir.path() / "VAISSEAU.spt");
    old.resize(old.size() - 2);
    tools::writeFile(dir.path() / "ANCIEN.SPT", old);

    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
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
        for (const auto& line : c.lines) EXPECT_NE(result.out.find(line), std::string::npos) << c.file << ": " << line << "\n" << result.out;
    }
}

TEST(Info, ReportsFilesTheProgramWouldRefuseAndGoesOn)
{
    harness::TempDir dir;
    auto sixteen = tools::bmpOtherDepth(8, 8, 8);
    sixteen[28] = 16;  // a depth the reader does not take
    tools::writeFile(dir.path() / "SEIZE.BMP", sixteen);
    tools::writeFile(dir.path() / "VIDE.SPT", {0, 0, 5, 0, 0, 0});
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(4, 4));
    const auto result = command(dir.path(), {"info", (dir.path() / "SEIZE.BMP").string(), (dir.path() / "VIDE.SPT").string(),
                                             (dir.path() / "BON.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("bits par pixel     : 16\n  compression        : aucune\n  début des pixels   : octet 1078\n  refusé             : 16 bits par pixel non pris en charge"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("refusé             : sprite de 0x5"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("largeur droite     : 6"), std::string::npos) << "the good file still described";
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 2) << result.errors;
}

TEST(Info, BasicGivesTheArraysTheLoadsAndTheTwoPutsInOrder)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BALLE.BMP").string()}).status, 0);
    const auto result = command(dir.path(), {"info", "--basic", (dir.path() / "BALLE.spt").string(), (dir.path() / "BALLE.msk").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string& basic = result.out;
    const std::vector<std::string> inOrder = {
        "DECLARE SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n",
        "DIM BalleSpr(0 TO 139) AS INTEGER\n",
        "DIM BalleMsk(0 TO 139) AS INTEGER\n",
        "ChargeSprite \"BALLE.spt\", BalleSpr()\n",
        "ChargeSprite \"BALLE.msk\", BalleMsk()\n",
        "PUT (x, y), BalleMsk(0), AND\n",
        "PUT (x, y), BalleSpr(0), OR\n",
        "SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n",
        "OPEN fichier$ FOR BINARY AS #f\n",
        "GET #f, , tableau(i)\n",
        "END SUB\n",
    };
    std::size_t from = 0;
    for (const auto& line : inOrder) {
        const auto found = basic.find(line, from);
        ASSERT_NE(found, std::string::npos) << line << "\n" << basic;
        from = found + line.size();
    }
    EXPECT_EQ(basic.find("DIM BalleSpr", basic.find("DIM BalleSpr") + 1), std::string::npos) << "the pair once";
    EXPECT_TRUE(std::all_of(basic.begin(), basic.end(), [](char c) { return c > 0; })) << "ASCII for a DOS editor";

    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_EQ(command(dir.path(), {"convert", "--bsave", "--out", (dir.path() / "b").string(), (dir.path() / "BALLE.BMP").string()}).status, 0);
    const auto bsave = command(dir.path(), {"info", "--basic", (dir.path() / "b/BALLE.spt").string()});
    ASSERT_EQ(bsave.status, 0) << bsave.errors;
    EXPECT_NE(bsave.out.find("BLOAD fichier$, VARPTR(tableau(0))"), std::string::npos) << bsave.out;
    EXPECT_NE(bsave.out.find("' BALLE.msk n'existe pas encore"), std::string::npos) << bsave.out;
    EXPECT_EQ(bsave.out.find("GET #"), std::string::npos);

    // A bitmap gives its PALETTE lines, and the sprite convert made beside it.
    const auto bitmap = command(dir.path(), {"info", "--basic", (dir.path() / "BALLE.BMP").string()});
    EXPECT_EQ(bitmap.status, 0) << bitmap.errors;
    EXPECT_NE(bitmap.out.find("PALETTE 15, "), std::string::npos) << bitmap.out;
    EXPECT_NE(bitmap.out.find("PUT (x, y), BalleSpr(0), OR"), std::string::npos) << bitmap.out;
}

// A QuickBASIC string ends at a quote or a line end, and a comment at a line
// end: a name holding one would give lines of its own to the program the
// user pastes them into. Such a name is refused, shown with its faults
// escaped, and the other files' lines are as they would be alone.
TEST(Info, NamesThatWouldBecomeCodeAreRefusedAndTheOtherFilesPrinted)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(9, 5));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "BON.BMP").string()}).status, 0);
    const auto sprite = layout::readBytes(dir.path() / "BON.spt");
    const std::string good = (dir.path() / "BON.spt").string();
    const struct { const char* name; const char* shown; const char* fault; } cases[] = {
        {"q\": SHELL \"calc.spt", "q\\\": SHELL \\\"calc.spt", "un guillemet (\\\")"},
        {"a\nSHELL \"format c:\" '.spt", "a\\nSHELL \\\"format c:\\\" '.spt", "une fin de ligne (\\n)"},
        {"a\rb.spt", "a\\rb.spt", "un retour chariot (\\r)"},
        {"a\tb.spt", "a\\tb.spt", "une tabulation (\\t)"},
        {"a\x1B[2Jb.spt", "a\\x1B[2Jb.spt", "un caractère de contrôle (\\x1B)"},
        {"a\x01" "b.spt", "a\\x01b.spt", "un caractère de contrôle (\\x01)"},
        {"a\x7F.spt", "a\\x7F.spt", "un caractère de contrôle (\\x7F)"},
        {"\xE9t\xE9.spt", "\\xE9t\\xE9.spt", "un octet qui n'est pas de l'UTF-8 (\\xE9)"},  // Latin-1
        {"prix\xE2\x82\xAC.spt", "prix\\u{20AC}.spt", "un caractère absent de la page de code 850 (\\u{20AC})"},
        {"a\xE2\x80\xAE.tps", "a\\u{202E}.tps", "un caractère absent de la page de code 850 (\\u{202E})"},
        {"\xE2\x98\xBA.spt", "\\u{263A}.spt", "un symbole que la page de code 850 code par un code de contrôle (\\u{263A})"},
        {"a\\b\".spt", "a\\\\b\\\".spt", "un guillemet (\\\")"},
    };
    for (const char* option : {"--basic", "--data"}) {
        const auto alone = command(dir.path(), {"info", option, good});
        ASSERT_EQ(alone.status, 0) << alone.errors;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(option) + " " + c.shown);
            const std::filesystem::path hostile = dir.path() / c.name;
            tools::writeFile(hostile, sprite);
            const auto result = command(dir.path(), {"info", option, good, hostile.string()});
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.errors, "sprite12 info : " + (dir.path() / c.shown).string() +
                                         " : ce nom ne peut pas s'écrire dans le code QuickBASIC : il contient " +
                                         c.fault + "\n");
            EXPECT_EQ(result.out, alone.out);
            std::filesystem::remove(hostile);
        }
    }

    // Names only long, accented or odd for DOS stay as they are.
    for (const char* name : {"\xC3\x89T\xC3\x89.spt", "l'\xC3\xA9t\xC3\xA9 d'un nom bien long: 1+1.spt"}) {
        const std::filesystem::path file = dir.path() / name;
        tools::writeFile(file, sprite);
        const auto basic = command(dir.path(), {"info", "--basic", file.string()});
        EXPECT_EQ(basic.status, 0) << basic.errors;
        EXPECT_NE(basic.out.find("\"" + std::string(name) + "\", "), std::string::npos) << basic.out;
        const auto data = command(dir.path(), {"info", "--data", file.string()});
        EXPECT_EQ(data.status, 0) << data.errors;
        EXPECT_EQ(data.out.rfind("' " + std::string(name) + " : 22 mots", 0), 0u) << data.out;
    }
}

}  // namespace
