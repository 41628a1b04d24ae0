// sprite12 convert: the interactive conversion's bytes without the screen,
// the files it refuses, BSAVE's header and the progress line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "commands/convert.h"
#include "fixtures.h"
#include "harness.h"
#include "layout.h"
#include "outside_writers.h"
#include "machine/screen.h"

namespace {

using fixtures::command;
using Bytes = std::vector<std::uint8_t>;

// The colour of a sprite pixel through the bitmap's own colour table, against
// the colour the picture was drawn in: whatever indices ppmtobmp chose.
void expectOwnColours(const Bytes& sprite, const Bytes& bitmap, const fixtures::Picture& picture)
{
    const rt::Palette vga = rt::standardPalette();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t entry = 54 + 4 * static_cast<std::size_t>(layout::arrayPixel(sprite, x, y));
            const rt::Rgb6 want = vga[picture.at(x, y)];
            ASSERT_EQ(bitmap.at(entry + 2), rt::to8bit(want.r)) << x << "," << y;
            ASSERT_EQ(bitmap.at(entry + 1), rt::to8bit(want.g)) << x << "," << y;
            ASSERT_EQ(bitmap.at(entry), rt::to8bit(want.b)) << x << "," << y;
        }
}

// What convert says of a bitmap whose table holds, at the indices its pixels
// use but for 0 (the transparent one), other colours than the standard
// PAL.BMP: nothing when there is none, else the registers that differ.
std::string tableWarning(const Bytes& bitmap, const std::filesystem::path& file)
{
    const rt::Palette vga = rt::standardPalette();
    std::vector<bool> used(16);
    const long width = layout::le32(bitmap, 18), height = layout::le32(bitmap, 22), rowBytes = (width + 7) / 8 * 4;
    const long pixels = layout::le32(bitmap, 10);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) used[bitmap.at(pixels + y * rowBytes + x / 2) >> (x % 2 ? 0 : 4) & 15] = true;
    std::vector<int> differing;
    for (int i = 1; i < 16; ++i) {
        const std::size_t entry = 54 + 4 * static_cast<std::size_t>(i);
        if (used[i] && rt::Rgb6{static_cast<std::uint8_t>(bitmap.at(entry + 2) >> 2), static_cast<std::uint8_t>(bitmap.at(entry + 1) >> 2),
                                static_cast<std::uint8_t>(bitmap.at(entry) >> 2)} != vga[i])
            differing.push_back(i);
    }
    if (differing.empty()) return "";
    std::string list;
    for (std::size_t i = 0; i < differing.size(); ++i)
        list += (i == 0 ? "" : i + 1 == differing.size() ? " et " : ", ") + std::to_string(differing[i]);
    return "sprite12 convert : " + file.string() + " : sa table diffère de la palette de SPRITES/PAL.BMP " +
           (differing.size() > 1 ? "aux registres " : "au registre ") + list +
           " : le jeu les montrera dans les couleurs de sa palette ; essayez --palette SPRITES/PAL.BMP (chaque pixel "
           "au registre de sa couleur), ou les lignes PALETTE de sprite12 info --basic " + file.string() + "\n";
}

TEST(Convert, WritesTheBytesOfTheInteractiveConversionOfNetpbmBitmaps)
{
    if (!outside::have(outside::Writer::Ppmtobmp)) GTEST_SKIP() << "ppmtobmp (Debian package netpbm) is not installed";
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1, 1}, {2, 3}, {6, 5}, {7, 2}, {8, 8}, {9, 4}, {15, 3}, {16, 16}, {17, 9}, {23, 23}, {32, 32},
             {33, 7}, {100, 50}, {201, 12}, {255, 128}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        harness::TempDir dir;
        harness::writeStandardFolder(dir.path());
        const auto sprites = dir.path() / "SPRITES";
        const fixtures::Picture picture = fixtures::stripes(width, height);
        ASSERT_NO_FATAL_FAILURE(
            outside::writeBmp4(sprites / "IMAGE.BMP", width, height, picture.pixels, tools::vgaPalette()));

        auto interactive = harness::run(dir.path(), "4image{Enter}" + layout::straighteningKeys(width) + "{Enter}x");
        ASSERT_EQ(interactive->status, 3) << interactive->errors;
        ASSERT_EQ(interactive->host.keysLeft(), 0u);
        const Bytes keyedSprite = layout::readBytes(sprites / "image.spt");
        const Bytes keyedMask = layout::readBytes(sprites / "image.msk");

        const auto out = dir.path() / "out";
        std::filesystem::create_directories(out);
        const auto result = command(dir.path(), {"convert", "--mask", "--out", out.string(), (sprites / "IMAGE.BMP").string()});
        ASSERT_EQ(result.status, 0) << result.errors;
        // ppmtobmp orders its table as it likes: the game shows those colours wrong.
        EXPECT_EQ(result.errors, tableWarning(layout::readBytes(sprites / "IMAGE.BMP"), sprites / "IMAGE.BMP"));
        const Bytes sprite = layout::readBytes(out / "IMAGE.spt");
        EXPECT_EQ(sprite, keyedSprite);
        EXPECT_EQ(layout::readBytes(out / "IMAGE.msk"), keyedMask);
        ASSERT_EQ(static_cast<long>(sprite.size()), layout::arrayBytes(width, height));
        ASSERT_NO_FATAL_FAILURE(expectOwnColours(sprite, layout::readBytes(sprites / "IMAGE.BMP"), picture));
    }
}

// Bytes after the pixel rows are neither drawn nor converted, in the viewer as
// in convert: the files hold the picture alone.
TEST(Convert, BytesAfterThePixelRowsAreNeitherDrawnNorConverted)
{
    harness::TempDir dir;
    harness::writeStandardFolder(dir.path());
    auto bytes = tools::bmp4(10, 3, fixtures::stripes(10, 3).pixels, tools::vgaPalette());
    bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF});
    tools::writeFile(dir.path() / "SPRITES" / "PLUS.BMP", bytes);
    auto interactive = harness::run(dir.path(), "4plus{Enter}{Right*4}{Enter}x");
    ASSERT_EQ(interactive->status, 3) << interactive->errors;
    std::filesystem::create_directories(dir.path() / "out");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", (dir.path() / "out").string(),
                                   (dir.path() / "SPRITES/PLUS.BMP").string()}).status, 0);
    const Bytes sprite = layout::readBytes(dir.path() / "out/PLUS.spt");
    EXPECT_EQ(sprite, layout::readBytes(dir.path() / "SPRITES/plus.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "out/PLUS.msk"), layout::readBytes(dir.path() / "SPRITES/plus.msk"));
    const auto picture = fixtures::stripes(10, 3).pixels;
    EXPECT_EQ(layout::arrayPixels(sprite), std::vector<int>(picture.begin(), picture.end()));
}

TEST(Convert, WritesBesideEachBitmapAndTheMaskOnlyWhenAsked)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "a" / "UN.BMP", fixtures::stripes(5, 2));
    fixtures::writeBitmap(dir.path() / "b" / "deux.bmp", fixtures::stripes(9, 3));
    const auto result = command(dir.path(), {"convert", (dir.path() / "a/UN.BMP").string(), (dir.path() / "b/deux.bmp").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a", "a/UN.BMP", "a/UN.spt", "b", "b/deux.bmp", "b/deux.spt"}));

    const Bytes sprite = layout::readBytes(dir.path() / "a/UN.spt");
    for (int x = 0; x < 5; ++x) EXPECT_EQ(layout::arrayPixel(sprite, x, 1), (x + 3) % 16);
}

TEST(Convert, ReportsEachFileItCannotTakeAndConvertsTheOthers)
{
    harness::TempDir dir;
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    fixtures::writeBitmap(dir.path() / "BON.BMP", fixtures::stripes(12, 4));
    fixtures::writeBitmap(dir.path() / "AUSSI.BMP", fixtures::stripes(3, 3));
    const auto patched = [&](const char* name, std::size_t offset, std::vector<std::uint8_t> bytes) {
        auto file = tools::bmp4(4, 4, std::vector<std::uint8_t>(16, 1), tools::vgaPalette());
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(offset));
        tools::writeFile(dir.path() / name, file);
    };
    auto sixteen = tools::bmpOtherDepth(8, 8, 8);
    sixteen[28] = 16;  // a depth the reader does not take
    tools::writeFile(dir.path() / "SEIZE.BMP", sixteen);
    patched("LARGE0.BMP", 18, {0, 0});
    patched("RLE8.BMP", 30, {1, 0, 0, 0});
    fixtures::writeBitmap(dir.path() / "ENORME.BMP", fixtures::stripes(641, 4));
    tools::writeFile(dir.path() / "COURT.BMP", std::vector<std::uint8_t>(100, 0));
    auto cut = tools::bmp4(16, 16, std::vector<std::uint8_t>(256, 2), tools::vgaPalette());
    cut.resize(cut.size() - 8);
    tools::writeFile(dir.path() / "COUPE.BMP", cut);
    fixtures::writeBitmap(dir.path() / "GROS.BMP", fixtures::stripes(256, 256));  // 32768 pixel bytes

    struct Case {
        const char* name;
        const char* reason;
    };
    const Case refused[] = {
        {"SEIZE.BMP", "16 bits par pixel non pris en charge"},
        {"LARGE0.BMP", "image de 0x4"},
        {"RLE8.BMP", "compression RLE8 non prise en charge"},
        {"ENORME.BMP", "image de 641x4 : plus grande que l'écran (640x480)"},
        {"COURT.BMP", "ce n'est pas un BMP"},
        {"COUPE.BMP", "fichier tronqué : 120 octets d'image pour 16x16, il en faut 128"},
        {"GROS.BMP", "32768 octets d'image : au plus 32767"},
        {"ABSENT.BMP", "fichier introuvable"},
    };
    std::vector<std::string> args{"convert", "--mask", at("BON.BMP")};
    for (const auto& c : refused) args.push_back(at(c.name));
    args.push_back(at("AUSSI.BMP"));
    const auto before = dir.files();
    const auto result = command(dir.path(), args);
    EXPECT_EQ(result.status, 1);

    std::istringstream lines(result.errors);
    std::string line;
    for (const auto& c : refused) {
        ASSERT_TRUE(std::getline(lines, line)) << c.name;
        EXPECT_NE(line.find(at(c.name)), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "one line for each refused file: " << line;

    auto after = before;
    for (const char* made : {"AUSSI.msk", "AUSSI.spt", "BON.msk", "BON.spt"}) after.push_back(made);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(dir.files(), after) << "only the good bitmaps give files";
    EXPECT_EQ(command(dir.path(), {"convert", at("BON.BMP"), at("AUSSI.BMP")}).status, 0);
}

TEST(Convert, BsaveFilesCarryTheSevenByteHeaderBeforeTheSameWords)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "BALLE.BMP", fixtures::stripes(23, 23));
    const auto plain = dir.path() / "plain", saved = dir.path() / "bsave";
    std::filesystem::create_directories(plain);
    std::filesystem::create_directories(saved);
    const std::string bitmap = (dir.path() / "BALLE.BMP").string();
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--out", plain.string(), bitmap}).status, 0);
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", "--bsave", "--out", saved.string(), bitmap}).status, 0);

    for (const char* name : {"BALLE.spt", "BALLE.msk"}) {
        const Bytes words = layout::readBytes(plain / name), file = layout::readBytes(saved / name);
        ASSERT_EQ(words.size(), 280u);  // 4 + 4*23*3
        ASSERT_EQ(file.size(), 287u);
        // FDh, segment 0, offset 0, 280 = 0118h bytes that follow.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{0xFD, 0, 0, 0, 0, 0x18, 0x01})) << name;
        EXPECT_EQ(Bytes(file.begin() + 7, file.end()), words) << name;
    }
}

// BSAVE counts its bytes in 16 bits: two frames of 255x255 (65288 bytes) fit,
// a third would be cut by BLOAD, and is refused.
TEST(Convert, BsaveTakesASheetOfOneSegmentAtMost)
{
    for (const auto& [frames, status] : {std::pair{2, 0}, std::pair{3, 1}}) {
        harness::TempDir dir;
        fixtures::writeBitmap(dir.path() / "PLANCHE.BMP", fixtures::stripes(255 * frames, 255));
        const auto result = command(dir.path(), {"convert", "--bsave", "--grid", "255x255",
                                                 (dir.path() / "PLANCHE.BMP").string()});
        EXPECT_EQ(result.status, status) << result.errors;
        EXPECT_EQ(std::filesystem::exists(dir.path() / "PLANCHE.spt"), status == 0);
        if (status != 0) {
            EXPECT_NE(result.errors.find("--bsave : 97932 octets, BSAVE en garde 65535 au plus"), std::string::npos)
                << result.errors;
        }
    }
}

// Past 32768 words no one array of QuickBASIC holds a sheet: convert says so
// and writes it, info's lines say so above the DIM.
TEST(Convert, ASheetNoArrayHoldsIsSaid)
{
    for (const auto& [frames, said] : {std::pair{2, false}, std::pair{3, true}}) {
        harness::TempDir dir;
        fixtures::writeBitmap(dir.path() / "PLANCHE.BMP", fixtures::stripes(255 * frames, 255));
        const auto converted = command(dir.path(), {"convert", "--grid", "255x255", (dir.path() / "PLANCHE.BMP").string()});
        EXPECT_EQ(converted.status, 0) << converted.errors;
        const std::string warning = "48966 mots, plus que les 32768 d'un tableau de QuickBASIC";
        EXPECT_EQ(converted.errors.find(warning) != std::string::npos, said) << converted.errors;
        for (const char* kind : {"--basic", "--data"}) {
            const auto lines = command(dir.path(), {"info", kind, (dir.path() / "PLANCHE.spt").string()});
            EXPECT_EQ(lines.status, 0) << lines.errors;
            const std::string comment = "' Attention : 48966 entiers, plus que les 32768 d'un tableau de QuickBASIC";
            EXPECT_EQ(lines.out.find(comment) != std::string::npos, said) << kind << "\n" << lines.out.substr(0, 400);
        }
    }
}

TEST(Convert, AFailedWriteIsReportedAndLeavesTheOlderFileWhole)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "UN.BMP", fixtures::stripes(8, 2));
    fixtures::writeBitmap(dir.path() / "DEUX.BMP", fixtures::stripes(8, 2));
    std::filesystem::create_directories(dir.path() / "UN.msk");  // where the mask would go
    const std::string older(1000, 'x');
    std::ofstream(dir.path() / "DEUX.spt", std::ios::binary) << older;

    const auto result = command(dir.path(), {"convert", "--mask", (dir.path() / "UN.BMP").string(),
                                             (dir.path() / "DEUX.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("UN.msk impossible : c'est un répertoire"), std::string::npos) << result.errors;
    EXPECT_EQ(layout::readBytes(dir.path() / "DEUX.spt").size(), 12u) << "a longer older file is replaced whole";
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "UN.msk"));
    for (const auto& f : dir.files()) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

// A picture's sprite and mask replace their older files together or not at
// all, and the line says what was kept; the other pictures are converted.
TEST(Convert, APictureWhoseFilesCannotAllBeWrittenKeepsItsOlderOnes)
{
    struct Case {
        const char* what;
        bool olderSprite, olderMask;  // no older mask: a folder where the mask goes
    };
    for (const Case c : {Case{"a folder where the mask goes", true, false}, Case{"nothing older", false, false},
                         Case{"both too large for the file-size limit", true, true}}) {
        SCOPED_TRACE(c.what);
        harness::TempDir dir;
        const auto at = [&](const char* name) { return dir.path() / name; };
        fixtures::writeBitmap(at("GRAND.BMP"), fixtures::stripes(255, 100));  // 12,804 bytes a file
        fixtures::writeBitmap(at("PETIT.BMP"), fixtures::stripes(8, 2));      // 12 bytes a file
        const std::string olderSprite(3000, 's'), olderMask(5000, 'm');
        if (c.olderSprite) std::ofstream(at("GRAND.spt"), std::ios::binary) << olderSprite;
        if (c.olderMask) std::ofstream(at("GRAND.msk"), std::ios::binary) << olderMask;
        else std::filesystem::create_directories(at("GRAND.msk"));

        // Past the limit a write fails with EFBIG, as it would on a full disk.
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = 4096;
        const auto xfsz = ::signal(SIGXFSZ, SIG_IGN);
        if (c.olderMask) ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = command(dir.path(), {"convert", "--mask", at("GRAND.BMP").string(), at("PETIT.BMP").string()});
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, xfsz);

        EXPECT_EQ(result.status, 1);
        const std::string failed = at(c.olderMask ? "GRAND.spt" : "GRAND.msk").string();
        const std::string kept = c.olderMask     ? "(l'ancienne paire est restée intacte)"
                                 : c.olderSprite ? "(l'ancien fichier " + at("GRAND.spt").string() + " est resté intact)"
                                                 : "(rien n'a été écrit pour cette image)";
        EXPECT_NE(result.errors.find(at("GRAND.BMP").string() + " : écriture de " + failed + " impossible : "),
                  std::string::npos)
            << result.errors;
        EXPECT_TRUE(result.errors.ends_with(kept + "\n")) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        if (c.olderSprite) EXPECT_EQ(layout::readBytes(at("GRAND.spt")), Bytes(olderSprite.begin(), olderSprite.end()));
        else EXPECT_FALSE(std::filesystem::exists(at("GRAND.spt")));
        if (c.olderMask) EXPECT_EQ(layout::readBytes(at("GRAND.msk")), Bytes(olderMask.begin(), olderMask.end()));
        else EXPECT_TRUE(std::filesystem::is_empty(at("GRAND.msk")));
        EXPECT_EQ(layout::readBytes(at("PETIT.spt")).size(), 12u) << "the other picture is converted";
        EXPECT_EQ(layout::readBytes(at("PETIT.msk")).size(), 12u);
        for (const auto& f : dir.files()) EXPECT_FALSE(f.starts_with(".sprite12-")) << f;
    }
}

TEST(Convert, TwoBitmapsNeverWriteTheSameFile)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "a" / "X.BMP", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "b" / "X.BMP", fixtures::stripes(6, 1));
    std::filesystem::create_directories(dir.path() / "out");
    const auto result = command(dir.path(), {"convert", "--out", (dir.path() / "out").string(),
                                             (dir.path() / "a/X.BMP").string(), (dir.path() / "b/X.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("b/X.BMP : "), std::string::npos) << result.errors;
    EXPECT_EQ(layout::word(layout::readBytes(dir.path() / "out/X.spt"), 0), 4) << "the first one stays";
}

TEST(Convert, AMissingOutputFolderConvertsNothing)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "X.BMP", fixtures::stripes(4, 4));
    const auto result = command(dir.path(), {"convert", "--out", (dir.path() / "nulle").string(), (dir.path() / "X.BMP").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("répertoire de sortie introuvable"), std::string::npos);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"X.BMP"});
}

TEST(Convert, APatternTheShellLeftMatchesWithoutRegardToCase)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "S" / "UN.BMP", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "S" / "deux.Bmp", fixtures::stripes(4, 4));
    std::ofstream(dir.path() / "S" / "NOTE.TXT") << "x";
    ASSERT_EQ(command(dir.path(), {"convert", (dir.path() / "S" / "*.bmp").string()}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "S/UN.spt"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "S/deux.spt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "S/NOTE.spt"));
}

TEST(Convert, TheProgressLineCountsTheFilesDoneAndIsErasedAtTheEnd)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "UN.BMP", fixtures::stripes(4, 4));
    fixtures::writeBitmap(dir.path() / "DEUX.BMP", fixtures::stripes(4, 4));
    commands::ConvertOptions options{{dir.path() / "UN.BMP", dir.path() / "DEUX.BMP"}, false, false, {}, {}, {}};
    std::ostringstream shown, quiet;
    EXPECT_EQ(commands::convert(options, dir.path(), shown, true), 0);
    EXPECT_EQ(commands::convert(options, dir.path(), quiet, false), 0);
    EXPECT_EQ(quiet.str(), "");
    const std::string line = shown.str();
    EXPECT_NE(line.find("0/2 faits, en cours : " + (dir.path() / "UN.BMP").string()), std::string::npos) << line;
    EXPECT_NE(line.find("1/2 faits, en cours : " + (dir.path() / "DEUX.BMP").string()), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("\r\033[K")) << "erased";
    EXPECT_EQ(line.find('\n'), std::string::npos);

    std::ostringstream single;
    options.bitmaps.pop_back();
    EXPECT_EQ(commands::convert(options, dir.path(), single, true), 0);
    EXPECT_EQ(single.str(), "") << "one file shows no progress";
}

// A DOS game opens 8.3 names: each file written under another name is still
// written, and said, on a line of its own under the progress line.
TEST(Convert, WarnsOfEachFileWrittenUnderANameDosCannotOpen)
{
    harness::TempDir dir;
    const std::vector<std::string> stems{"vaisseau_du_joueur", "my-sprite", "a+b", "deux mots", "\xC3\xA9t\xC3\xA9",
                                         "UN.DEUX", "OK_1-$"};
    std::vector<std::filesystem::path> pictures;
    for (const auto& stem : stems) {
        pictures.push_back(dir.path() / (stem + ".bmp"));
        fixtures::writeBitmap(pictures.back(), fixtures::stripes(4, 4));
    }
    commands::ConvertOptions options{pictures, true, false, {}, {}, {}};
    std::ostringstream errors;
    ASSERT_EQ(commands::convert(options, dir.path(), errors, true), 0) << errors.str();
    const char* const faults[] = {
        "nom trop long pour DOS (8.3)",
        "nom trop long pour DOS (8.3)",
        "caractère « + », que DOS ne prend pas dans un nom",
        "une espace, que DOS ne prend pas dans un nom",
        "caractère « \xC3\xA9 » hors ASCII, que DOS lit dans sa propre page de code",
        "plus d'un point, ce que DOS ne prend pas dans un nom",
    };
    std::string expected;
    for (std::size_t i = 0; i < std::size(faults); ++i)
        for (const char* extension : {".spt", ".msk"}) {
            const auto file = dir.path() / (stems[i] + extension);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            expected += "\r\033[Ksprite12 convert : " + std::string(faults[i]) + " : " + file.string() + "\n";
        }
    std::string lines = errors.str();
    // What is left but the warnings: the progress line, erased before each.
    for (std::size_t at; (at = lines.find("\r\033[KConversion : ")) != std::string::npos;)
        lines.erase(at, lines.find_first_of("\r", at + 1) - at);
    EXPECT_EQ(lines, expected + "\r\033[K");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OK_1-$.spt"));
}

// --dos-names: the stem in capitals, never cut; a stem that is no DOS name
// leaves its picture unconverted, and the others are converted.
TEST(Convert, DosNamesWritesCapitalEightThreeNamesAndRefusesAStemThatIsNone)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "vaisseau.bmp", fixtures::stripes(5, 3));
    fixtures::writeBitmap(dir.path() / "vaisseau_du_joueur.bmp", fixtures::stripes(5, 3));
    fixtures::writeBitmap(dir.path() / "a+b.bmp", fixtures::stripes(5, 3));
    std::filesystem::create_directories(dir.path() / "dos");
    ASSERT_EQ(command(dir.path(), {"convert", "--mask", (dir.path() / "vaisseau.bmp").string()}).status, 0);
    const auto result = command(dir.path(), {"convert", "--mask", "--dos-names", "--out", (dir.path() / "dos").string(),
                                             (dir.path() / "vaisseau_du_joueur.bmp").string(),
                                             (dir.path() / "vaisseau.bmp").string(), (dir.path() / "a+b.bmp").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "sprite12 convert : " + (dir.path() / "vaisseau_du_joueur.bmp").string() +
                  " : nom trop long pour DOS (8.3) : VAISSEAU_DU_JOUEUR.SPT (--dos-names ne change que la casse)\n"
                  "sprite12 convert : " + (dir.path() / "a+b.bmp").string() +
                  " : caractère « + », que DOS ne prend pas dans un nom : A+B.SPT (--dos-names ne change que la casse)\n");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "dos"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"VAISSEAU.MSK", "VAISSEAU.SPT"}));
    EXPECT_EQ(layout::readBytes(dir.path() / "dos/VAISSEAU.SPT"), layout::readBytes(dir.path() / "vaisseau.spt"));
    EXPECT_EQ(layout::readBytes(dir.path() / "dos/VAISSEAU.MSK"), layout::readBytes(dir.path() / "vaisseau.msk"));
}

}  // namespace
