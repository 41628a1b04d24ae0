// Aseprite slices through info: listed in a line each, and in --basic as
// CONSTs when still or DATA a frame when they move, on the sprite as convert
// wrote it (moved by --trim), every listing held to QuickBASIC's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aseprite_writer.h"
#include "fixtures.h"
#include "harness.h"
#include "quickbasic_listing.h"

namespace {

using fixtures::command;

// 8x6, three frames of a dark red 3x2 (register 4) at (2,1): "HeroHit" moves at frame 2,
// "Pied" has its pivot, "Cadre" is a 9-slice given twice unchanged, with a text.
asefile::Sprite hero()
{
    asefile::Sprite s{.width = 8, .height = 6};
    s.layers = {{.name = "Perso"}};
    const asefile::Image red = asefile::rgba(3, 2, [](int, int) { return asefile::Colour{170, 0, 0, 255}; });
    for (int i = 0; i < 3; ++i) s.frames.push_back({.cels = {{.x = 2, .y = 1, .image = red}}});
    s.slices = {{.name = "HeroHit", .keys = {{.x = 2, .y = 1, .width = 3, .height = 2}, {.frame = 2, .x = 3, .y = 1, .width = 2, .height = 2}}},
                {.name = "Pied", .pivot = true, .keys = {{.x = 2, .y = 1, .width = 3, .height = 2, .pivotX = 1, .pivotY = 2}}},
                {.name = "Cadre",
                 .nineSlice = true,
                 .keys = {{.x = 2, .y = 1, .width = 3, .height = 2, .centreX = 1, .centreWidth = 1, .centreHeight = 2},
                          {.frame = 1, .x = 2, .y = 1, .width = 3, .height = 2, .centreX = 1, .centreWidth = 1, .centreHeight = 2}},
                 .text = "bouton\x1b[2J"}};
    return s;
}

class Slices : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::writeStandardFolder(dir.path());
        asefile::save(dir.path() / "HERO.aseprite", asefile::write(hero()));
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    harness::TempDir dir;
};

void expectLines(const std::string& text, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(Slices, InfoListsEachSliceInALineAndItsTextWithoutControlCharacters)
{
    const auto info = command(dir.path(), {"info", at("HERO.aseprite")});
    ASSERT_EQ(info.status, 0) << info.errors;
    expectLines(info.out, {"  tranche            : HeroHit : 3x2 en (2, 1) à l'image 0, puis 1 autres clés\n",
                           "  tranche            : Pied : 3x2 en (2, 1) à l'image 0, pivot (1, 2)\n",
                           "  tranche            : Cadre : 3x2 en (2, 1) à l'image 0, centre 1x2 en (1, 0), puis 1 autres clés\n",
                           "  texte              : bouton?[2J\n"});
}

TEST_F(Slices, BasicGivesStillSlicesAsConstsAndMovingOnesAsDataAFrame)
{
    struct Case {
        std::vector<std::string> convert;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"convert", "--mask", at("HERO.aseprite")},
         {"CONST PiedX = 2, PiedY = 1, PiedW = 3, PiedH = 2\nCONST PiedPivotX = 1, PiedPivotY = 2\n",
          "CONST CadreX = 2, CadreY = 1, CadreW = 3, CadreH = 2\nCONST CadreCentreX = 1, CadreCentreY = 0, CadreCentreW = 1, "
          "CadreCentreH = 2\n",
          "DIM HerohitX(0 TO 2) AS INTEGER\nDIM HerohitY(0 TO 2) AS INTEGER\nDIM HerohitW(0 TO 2) AS INTEGER\nDIM HerohitH(0 TO 2) AS INTEGER\n"
          "RESTORE HerohitBoites\n"
          "FOR i% = 0 TO 2: READ HerohitX(i%), HerohitY(i%), HerohitW(i%), HerohitH(i%): NEXT i%\n"
          "HerohitBoites:\n"
          "DATA 2, 1, 3, 2\nDATA 2, 1, 3, 2\nDATA 3, 1, 2, 2\n"}},
        // Trimmed to the red 3x2 at (2,1): the boxes move by (-2, -1), pivots and centres stay.
        {{"convert", "--mask", "--trim", at("HERO.aseprite")},
         {"CONST PiedX = 0, PiedY = 0, PiedW = 3, PiedH = 2\nCONST PiedPivotX = 1, PiedPivotY = 2\n",
          "CONST CadreX = 0, CadreY = 0, CadreW = 3, CadreH = 2\nCONST CadreCentreX = 1,",
          "' La tranche Herohit : sa boite (x, y, largeur, hauteur) sur le sprite, apres convert --trim, image par image\n",
          "HerohitBoites:\nDATA 0, 0, 3, 2\nDATA 0, 0, 3, 2\nDATA 1, 0, 2, 2\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.convert.size());
        const auto converted = command(dir.path(), c.convert);
        ASSERT_EQ(converted.status, 0) << converted.errors;
        for (const char* file : {"HERO.aseprite", "HERO.spt"}) {
            const auto basic = command(dir.path(), {"info", "--basic", at(file)});
            ASSERT_EQ(basic.status, 0) << basic.errors;
            expectLines(basic.out, c.lines);
            EXPECT_EQ(quickbasic::listingFaults(basic.out), std::vector<std::string>{}) << basic.out;
        }
    }
}

// Slices of one name, or of names that meet tags' or other slices', get
// names of their own within QuickBASIC's 40 characters.
TEST_F(Slices, SliceNamesAreUniqueAndFortyCharactersAtMost)
{
    asefile::Sprite s = hero();
    const std::string longName(60, 'z');
    s.slices.push_back({.name = "Pied", .keys = {{.width = 1, .height = 1}}});
    // With a pivot and a centre, the most names a slice has.
    s.slices.push_back({.name = longName, .nineSlice = true, .pivot = true,
                        .keys = {{.x = -32768, .width = 1, .height = 1}, {.frame = 1, .x = -32768, .y = -32768, .width = 32767, .height = 32767}}});
    s.slices.push_back({.name = longName, .nineSlice = true, .pivot = true,
                        .keys = {{.x = -32768, .y = -32768, .width = 32767, .height = 32767, .centreX = -32768, .centreY = -32768,
                                  .centreWidth = 32767, .centreHeight = 32767, .pivotX = -32768, .pivotY = -32768}}});
    s.tags = {{.name = "Pied", .from = 0, .to = 2}};
    asefile::save(dir.path() / "HERO.aseprite", asefile::write(s));
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", at("HERO.aseprite")}).status, 0);
    const auto basic = command(dir.path(), {"info", "--basic", at("HERO.aseprite")});
    ASSERT_EQ(basic.status, 0) << basic.errors;
    EXPECT_EQ(quickbasic::listingFaults(basic.out), std::vector<std::string>{}) << basic.out;
    expectLines(basic.out, {"CONST Pied2X = 0,", "CONST PiedFirst = 0, PiedLast = 2", "RESTORE Z" + std::string(32, 'z') + "Boites\n",
                            "CONST Z" + std::string(31, 'z') + "2X = -32768, Z"});
}

}  // namespace
