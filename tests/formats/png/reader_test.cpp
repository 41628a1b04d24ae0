// The PNG reader on files netpbm and ImageMagick write from pictures the test
// knows pixel by pixel: every colour type and depth, palettes with tRNS,
// interlacing; files cut short or damaged; pictures over the limits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "french_text.h"
#include "png_writer.h"
#include "temp_folder.h"
#include "formats/png/reader.h"

namespace {

using formats::Rgba;

// Both sides and the count of pixels are bounded: 5000x5000 fits the sides, but its 25,000,000
// pixels exceed 1 << 24 = 16,777,216.
const formats::PictureLimits kLimits{32767, 32767, 1L << 24};

// The picture a test expects to get back. Pixel (x, y) is at y * width + x, so `pixels` must hold
// exactly width * height entries.
struct Source {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // top row first
};

// Calls `colour` once for each pixel, row by row from the left. The order matters to noise(),
// whose seed moves on with every call.
Source drawn(int width, int height, const std::function<Rgba(int x, int y)>& colour)
{
    Source s{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.pixels.push_back(colour(x, y));
    return s;
}

// Takes ints so that callers can pass plain arithmetic; both values must lie within 0 to 255, or
// the casts would wrap them.
Rgba grey(int v, int alpha = 255)
{
    const auto g = static_cast<std::uint8_t>(v);
    return {g, g, g, static_cast<std::uint8_t>(alpha)};
}

Source twoColours()
{
    // A chequerboard, so both colours occur in every row. At 1 bit an index, the 7 pixels of a row
    // leave one bit of its byte unused, which the reader must not take for a pixel.
    return drawn(7, 5, [](int x, int y) { return (x + y) % 2 ? Rgba{200, 30, 60, 255} : Rgba{20, 180, 240, 255}; });
}

// 13x11, large enough for every pass of Adam7 interlacing.
Rgba sixteen(int x, int y)
{
    static const Rgba kColours[16] = {
        {0, 0, 0, 255},     {0, 0, 170, 255},   {0, 170, 0, 255},    {0, 170, 170, 255},
        {170, 0, 0, 255},   {170, 0, 170, 255}, {170, 85, 0, 255},   {170, 170, 170, 255},
        {85, 85, 85, 255},  {85, 85, 255, 255}, {85, 255, 85, 255},  {85, 255, 255, 255},
        {255, 85, 85, 255}, {255, 85, 255, 255}, {255, 255, 85, 255}, {255, 255, 255, 255}};
    // 3 shares no factor with 16, so the 13 pixels of a row have 13 different colours; the first
    // two rows together already use all 16, and the palette needs its full 4 bits.
    return kColours[(x * 3 + y * 5) % 16];
}
Rgba many(int x, int y)
{
    // On 13x11 red and green end at 12 * 19 + 3 = 231 and 10 * 23 + 1 = 231, so neither wraps. Red
    // differs in every column and green in every row, which makes 143 distinct colours: a pixel
    // out of place shows up. Keep red below 255, as manyKeyed() relies on magenta being free.
    return {static_cast<std::uint8_t>(x * 19 + 3), static_cast<std::uint8_t>(y * 23 + 1),
            static_cast<std::uint8_t>((x * 7 + y * 11) * 5 % 256), 255};
}
std::uint8_t holeAlpha(int x, int y)
{
    // Values at both ends and around the middle, so that a reader that rounds alpha, or treats it
    // as on or off, gives itself away.
    static const std::uint8_t kAlphas[] = {0, 1, 127, 128, 254, 255};
    return kAlphas[(x + 2 * y) % 6];
}

Source sixteenColours() { return drawn(13, 11, sixteen); }
Source sixteenWithAlpha()
{
    return drawn(13, 11, [](int x, int y) {
        Rgba c = sixteen(x, y);
        // Alpha runs through 0, 96 and 255 along a row. Sixteen colours with three alphas make
        // more than 16 palette entries, which is why the case using this source expects 8 bits an
        // index and not 4.
        c.alpha = static_cast<std::uint8_t>((x + 2 * y) % 3 == 0 ? 0 : (x + 2 * y) % 3 == 1 ? 96 : 255);
        return c;
    });
}
Source manyColours() { return drawn(13, 11, many); }
Source manyWithHoles()
{
    return drawn(13, 11, [](int x, int y) {
        Rgba c = many(x, y);
        c.alpha = holeAlpha(x, y);
        return c;
    });
}
// Magenta, which `many` never gives, where the key colour makes holes.
Source manyKeyed()
{
    // Only the colour reaches the PPM. The alpha of 0 is what the reader must produce by itself,
    // by applying the key colour stored in tRNS.
    return drawn(13, 11, [](int x, int y) { return (x + y) % 4 == 0 ? Rgba{255, 0, 255, 0} : many(x, y); });
}
// Multiples of 17: the 16 levels of 4 bits.
Source greys() { return drawn(13, 11, [](int x, int y) { return grey(17 * ((x + 3 * y) % 16)); }); }
Source greysWithHoles()
{
    // The two patterns have different periods, 16 and 6, so a grey level is not tied to one alpha.
    return drawn(13, 11, [](int x, int y) { return grey(17 * ((x + 3 * y) % 16), holeAlpha(x, y)); });
}
Source blackAndWhite() { return drawn(13, 11, [](int x, int y) { return grey((x * y) % 3 == 0 ? 255 : 0); }); }

// How the test writes its picture for the writer: a PPM or a PGM (from the
// red of each pixel) at a maxval, or a PAM with alpha; beside it always a PGM
// of the alpha, for pnmtopng -alpha.
enum class Netpbm { Ppm, Pgm, PamWithAlpha };

// At 16 bits the low byte is 0xFF, so that taking the high byte and rounding differ.
unsigned sample(unsigned v, unsigned maxval) { return maxval == 65535 ? v << 8 | 0xFF : v * maxval / 255; }

// Writes the header as text, then the samples as raw bytes with nothing between them. P5 and P6
// have no place for alpha, so for those the alpha travels only in the mask file.
std::string netpbmFile(const Source& s, Netpbm kind, unsigned maxval)
{
    std::ostringstream out;
    const std::string size = std::to_string(s.width) + " " + std::to_string(s.height);
    if (kind == Netpbm::Ppm) out << "P6\n" << size << "\n" << maxval << "\n";
    if (kind == Netpbm::Pgm) out << "P5\n" << size << "\n" << maxval << "\n";
    if (kind == Netpbm::PamWithAlpha)
        out << "P7\nWIDTH " << s.width << "\nHEIGHT " << s.height << "\nDEPTH 4\nMAXVAL " << maxval
            << "\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const auto put = [&](unsigned v) {
        // A value of 34 becomes 34 * 15 / 255 = 2 at maxval 15, with no remainder since it is a
        // multiple of 17. At 65535 it becomes 0x22FF: its high byte is 34 again, while 0x22FF /
        // 257 would round to 35.
        const unsigned value = sample(v, maxval);
        // Netpbm stores samples above a maxval of 255 in two bytes, the high one first.
        if (maxval > 255) out << static_cast<char>(value >> 8);
        out << static_cast<char>(value & 0xFF);
    };
    for (const Rgba& c : s.pixels) {
        put(c.red);
        // Red stands for the grey level here, so a source written as PGM must have equal red,
        // green and blue or it will not compare equal afterwards.
        if (kind == Netpbm::Pgm) continue;
        put(c.green), put(c.blue);
        if (kind == Netpbm::PamWithAlpha) put(c.alpha);
    }
    return out.str();
}

// The mask has the size of the picture and a maxval of 255 whatever the picture's own maxval, so
// each alpha goes out as one unchanged byte.
std::string alphaMask(const Source& s)
{
    std::string mask = "P5\n" + std::to_string(s.width) + " " + std::to_string(s.height) + "\n255\n";
    for (const Rgba& c : s.pixels) mask += static_cast<char>(c.alpha);
    return mask;
}

// Asks the shell, and takes exit status 0 for yes. For convert the status is that of grep, the
// last command of the pipe, so a program that runs but does not name ImageMagick counts as absent.
bool have(const std::string& tool)
{
    // Only ImageMagick's own convert, not another program of that name.
    if (tool == "convert") return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0;
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Reads in binary so that the line-end bytes in a PNG's signature stay as they are. A file that
// cannot be opened gives an empty string, not an error.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t bigEndian32(const std::string& b, std::size_t at)
{
    std::uint32_t value = 0;
    // The cast to unsigned char is needed: where char is signed, a byte from 0x80 up would become
    // negative and its leading ones would overwrite the bytes already shifted in. The caller must
    // make sure that four bytes follow `at`.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on after the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as it would then be found again after every
    // insertion, without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The PNG `command` makes from `source`, written as `kind` at `maxval`:
// {in}, {mask} and {out} stand for the files. Throws when the command fails.
std::string writePng(const TempFolder& folder, const Source& source, Netpbm kind, unsigned maxval,
                     std::string command)
{
    // The file names are fixed, so a second call in the same folder overwrites the files of the
    // first. The caller keeps the PNG as bytes and does not depend on them.
    const auto in = folder.write(kind == Netpbm::PamWithAlpha ? "in.pam" : "in.pnm", netpbmFile(source, kind, maxval));
    const auto mask = folder.write("mask.pgm", alphaMask(source));
    const auto out = folder.path() / "out.png";
    // The quotes keep a path with spaces as one word for the shell.
    replaceAll(command, "{in}", "'" + in.string() + "'");
    replaceAll(command, "{mask}", "'" + mask.string() + "'");
    replaceAll(command, "{out}", "'" + out.string() + "'");
    // The tools' warnings are dropped; whether the command worked is judged by its exit status
    // alone.
    command += " 2>/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    return contents(out);
}

formats::PictureRead read(const std::string& png, const formats::PictureLimits& limits = kLimits)
{
    return formats::readPng(formats::memorySource(png), limits);
}

// Every pixel as the source has it: the alpha exactly, the colour wherever
// the pixel is not wholly transparent (there the writer may change it).
testing::AssertionResult samePixels(const formats::Picture& picture, const Source& source)
{
    // The sizes are compared first, because the loops below run over the source's size and would
    // ask at() for pixels that a smaller picture does not have.
    if (picture.width != source.width || picture.height != source.height)
        return testing::AssertionFailure() << picture.width << "x" << picture.height << " for " << source.width
                                           << "x" << source.height;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const Rgba want = source.pixels[static_cast<std::size_t>(y * source.width + x)];
            const Rgba got = picture.at(x, y);
            // For a transparent pixel only the alpha counts: wanted {255, 0, 255, 0} and got {0,
            // 0, 0, 0} are the same, but an alpha of 1 would fail. Any other pixel must match in
            // all four values.
            if (want.alpha == 0 ? got.alpha != 0 : got != want)
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << int{got.red} << " " << int{got.green} << " "
                       << int{got.blue} << " " << int{got.alpha} << ", wanted " << int{want.red} << " "
                       << int{want.green} << " " << int{want.blue} << " " << int{want.alpha};
        }
    return testing::AssertionSuccess();
}

// One case: a source, the form in which it is handed to the writer, the command that writes it,
// and what both the file and the reader's answer must then look like.
struct Written {
    const char* name;
    // A function and not a finished picture, so the pixels are drawn only once the case's tool is
    // known to be installed.
    Source (*source)();
    Netpbm netpbm;
    unsigned maxval;
    const char* command;
    // What the writer made, from its IHDR, so that the case tests what it says.
    int depth, colourType;
    bool interlaced;
    // The French description the reader must put in Picture::kind, compared letter for letter.
    const char* kind;
};

// Each command must begin with the tool's name followed by a space, since the test cuts the name
// out there to look for the tool. In pnmtopng cases with few colours, -force keeps the file in RGB
// or grey at the given depth; without it the 143 colours of manyColours() would go into a palette.
// The colour types are PNG's: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
const Written kWritten[] = {
    {"pnmtopng, 2 colours", twoColours, Netpbm::Ppm, 255, "pnmtopng {in} > {out}", 1, 3, false,
     "PNG, palette de 1 bit"},
    {"pnmtopng, 16 colours", sixteenColours, Netpbm::Ppm, 255, "pnmtopng {in} > {out}", 4, 3, false,
     "PNG, palette de 4 bits"},
    {"convert PNG8:, 16 colours", sixteenColours, Netpbm::Ppm, 255, "convert {in} PNG8:{out}", 8, 3, false,
     "PNG, palette de 8 bits"},
    {"pnmtopng -interlace, 16 colours", sixteenColours, Netpbm::Ppm, 255, "pnmtopng -interlace {in} > {out}", 4, 3,
     true, "PNG, palette de 4 bits, entrelacé"},
    {"pnmtopng -alpha, 16 colours", sixteenWithAlpha, Netpbm::Ppm, 255, "pnmtopng -alpha={mask} {in} > {out}", 8, 3,
     false, "PNG, palette de 8 bits et transparence (tRNS)"},
    {"convert PNG24:", manyColours, Netpbm::Ppm, 255, "convert {in} PNG24:{out}", 8, 2, false,
     "PNG, couleurs RVB de 8 bits"},
    {"pnmtopng -force -interlace", manyColours, Netpbm::Ppm, 255, "pnmtopng -force -interlace {in} > {out}", 8, 2,
     true, "PNG, couleurs RVB de 8 bits, entrelacé"},
    {"pnmtopng -force, 16 bits", manyColours, Netpbm::Ppm, 65535, "pnmtopng -force {in} > {out}", 16, 2, false,
     "PNG, couleurs RVB de 16 bits"},
    {"pnmtopng -force -interlace, 16 bits", manyColours, Netpbm::Ppm, 65535, "pnmtopng -force -interlace {in} > {out}",
     16, 2, true, "PNG, couleurs RVB de 16 bits, entrelacé"},
    {"pnmtopng -force -transparent", manyKeyed, Netpbm::Ppm, 255,
     "pnmtopng -force -transparent=rgb:ff/00/ff {in} > {out}", 8, 2, false,
     "PNG, couleurs RVB de 8 bits et transparence (tRNS)"},
    {"convert PNG32: from a PAM with alpha", manyWithHoles, Netpbm::PamWithAlpha, 255, "convert {in} PNG32:{out}", 8,
     6, false, "PNG, couleurs RVB de 8 bits avec alpha"},
    {"pnmtopng -force -alpha", manyWithHoles, Netpbm::Ppm, 255, "pnmtopng -force -alpha={mask} {in} > {out}", 8, 6,
     false, "PNG, couleurs RVB de 8 bits avec alpha"},
    {"pnmtopng -force, grey of 1 bit", blackAndWhite, Netpbm::Pgm, 1, "pnmtopng -force {in} > {out}", 1, 0, false,
     "PNG, gris de 1 bit"},
    {"pnmtopng -force, grey of 4 bits", greys, Netpbm::Pgm, 15, "pnmtopng -force {in} > {out}", 4, 0, false,
     "PNG, gris de 4 bits"},
    {"pnmtopng -force, grey of 8 bits", greys, Netpbm::Pgm, 255, "pnmtopng -force {in} > {out}", 8, 0, false,
     "PNG, gris de 8 bits"},
    {"pnmtopng -force, grey of 16 bits", greys, Netpbm::Pgm, 65535, "pnmtopng -force {in} > {out}", 16, 0, false,
     "PNG, gris de 16 bits"},
    {"pnmtopng -force -alpha, grey", greysWithHoles, Netpbm::Pgm, 255, "pnmtopng -force -alpha={mask} {in} > {out}",
     8, 4, false, "PNG, gris de 8 bits avec alpha"},
};

TEST(PngRead, FilesOfEveryColourTypeAndDepthGiveTheirWritersPixels)
{
    // Missing tools are collected and reported after the loop, so the cases whose tool is
    // installed still run.
    std::string missing;
    for (const Written& c : kWritten) {
        SCOPED_TRACE(c.name);
        // "pnmtopng -force {in} > {out}" gives "pnmtopng".
        const std::string tool = std::string(c.command).substr(0, std::string(c.command).find(' '));
        if (!have(tool)) {
            missing += " " + tool;
            continue;
        }
        TempFolder folder;
        const Source source = c.source();
        const std::string png = writePng(folder, source, c.netpbm, c.maxval, c.command);
        // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk: length, type, 13 bytes
        // of data and CRC. The fixed positions read next lie within them.
        ASSERT_GT(png.size(), 33u);
        // IHDR's data begins at byte 16 with width and height, so the depth is at 24, the colour
        // type at 25 and the interlacing at 28. If a writer chose another form, the test stops
        // here, since the case would no longer cover what its name says.
        ASSERT_EQ(png[24], c.depth);
        ASSERT_EQ(png[25], c.colourType);
        ASSERT_EQ(png[28], c.interlaced ? 1 : 0);

        const auto r = read(png);
        ASSERT_FALSE(r.refusal) << *r.refusal;
        const formats::Picture& p = r.picture;
        EXPECT_EQ(p.kind, c.kind);
        const bool anyHole = std::any_of(source.pixels.begin(), source.pixels.end(),
                                         [](const Rgba& colour) { return colour.alpha != 255; });
        // Picture::alpha must agree with the pixels, whether the transparency came from an alpha
        // channel, from tRNS on a palette or from a key colour.
        EXPECT_EQ(p.alpha, anyHole);
        // A picture is held in one of two ways: indices with a table for palette files, or one
        // colour per pixel for the rest. The branches below check that the other way is left
        // empty.
        EXPECT_EQ(p.indexed, c.colourType == 3);
        if (p.indexed) {
            EXPECT_LE(p.table.size(), 1u << c.depth);
            EXPECT_EQ(p.indices.size(), source.pixels.size());
            // at() answers opaque black for an index past the table, so a wrong index could pass
            // unseen where black is wanted; hence this check on the indices themselves.
            for (const auto index : p.indices) ASSERT_LT(index, p.table.size());
            EXPECT_TRUE(p.colours.empty());
        } else {
            EXPECT_EQ(p.colours.size(), source.pixels.size());
            EXPECT_TRUE(p.table.empty() && p.indices.empty());
        }
        EXPECT_TRUE(samePixels(p, source));
    }
    if (!missing.empty()) GTEST_SKIP() << "not installed:" << missing;
}

TEST(PngRead, PaletteEntriesPastTheTransparencyChunkAreOpaque)
{
    if (!have("pnmtopng")) GTEST_SKIP() << "pnmtopng is not installed";
    TempFolder folder;
    // pnmtopng puts the translucent entries first and leaves the opaque ones out of tRNS.
    const std::string png =
        writePng(folder, sixteenWithAlpha(), Netpbm::Ppm, 255, "pnmtopng -alpha={mask} {in} > {out}");
    const std::size_t trns = png.find("tRNS"), plte = png.find("PLTE");
    ASSERT_NE(trns, std::string::npos);
    // A chunk's length is in the four bytes just before its type, and counts the data only.
    const auto length = [&](std::size_t type) { return bigEndian32(png, type - 4); };
    // tRNS has one byte per entry and PLTE three, so this demands at least one entry without an
    // alpha of its own. Otherwise the loop at the end would check nothing.
    ASSERT_LT(length(trns), length(plte) / 3);
    const auto r = read(png);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    ASSERT_EQ(r.picture.table.size(), length(plte) / 3);
    // Starts at the first entry that tRNS does not reach.
    for (std::size_t i = length(trns); i < r.picture.table.size(); ++i) EXPECT_EQ(r.picture.table[i].alpha, 255);
}

// A PNG of many colours with no chunk after its pixels but IEND.
std::string plainRgbPng(const TempFolder& folder)
{
    return writePng(folder, manyColours(), Netpbm::Ppm, 255, "pnmtopng -force {in} > {out}");
}

TEST(PngRead, AFileCutShortSaysWhereItStops)
{
    if (!have("pnmtopng")) GTEST_SKIP() << "pnmtopng is not installed";
    TempFolder folder;
    const std::string png = plainRgbPng(folder);
    // An IEND chunk is 12 bytes, with its type 8 bytes from the end. The last two cuts count on
    // it: 12 bytes less removes exactly IEND, 14 less also takes two bytes from the CRC of the
    // IDAT before it.
    ASSERT_EQ(png.compare(png.size() - 8, 4, "IEND"), 0);
    // The lengths stop at different stages: within the signature, right after it, 4 bytes into the
    // data of IHDR (8 + 4 + 4 + 4 = 20), within IDAT, and between two chunks.
    const struct {
        std::size_t length;
        std::string refusal;
    } cuts[] = {
        {0, "fichier tronqué : 0 octet, trop court pour un PNG"},
        {5, "fichier tronqué : 5 octets, trop court pour un PNG"},
        {8, "fichier tronqué : 8 octets, rien après la signature PNG"},
        {20, "fichier tronqué : 20 octets, le bloc IHDR s'arrête avant sa fin"},
        {60, "fichier tronqué : 60 octets, le bloc IDAT s'arrête avant sa fin"},
        {png.size() - 14, "fichier tronqué : " + std::to_string(png.size() - 14) +
                              " octets, le bloc IDAT s'arrête avant sa fin"},
        {png.size() - 12, "fichier tronqué : " + std::to_string(png.size() - 12) +
                              " octets, le PNG s'arrête après un bloc IDAT, avant son bloc IEND"},
    };
    for (const auto& cut : cuts) {
        const auto r = read(png.substr(0, cut.length));
        // "lu" stands for a file that was read. It equals none of the refusals, so a missing
        // refusal shows up as a plain mismatch.
        EXPECT_EQ(r.refusal.value_or("lu"), cut.refusal);
        // A refusal must come with an empty picture, not with the rows decoded before the cut.
        EXPECT_EQ(r.picture.width, 0);
        EXPECT_TRUE(r.picture.colours.empty());
    }
}

// `png` with the CRC of every chunk computed again, as a faulty writer would leave it.
std::string withCrcsMended(std::string png)
{
    // Walks from chunk to chunk, starting after the 8-byte signature. The 12 bytes added to each
    // length are the length field, the type and the CRC. The lengths in the file must be right,
    // since they alone lead to the next chunk.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = bigEndian32(png, at);
        // The CRC covers the type and the data but not the length field, so it starts 4 bytes into
        // the chunk and runs over length + 4 bytes.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(length + 4));
        // Stored with the high byte first: i = 0 takes the top 8 bits, i = 3 the lowest.
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i) & 0xFF);
        at += 12 + length;
    }
    return png;
}

// A 4x3 picture of 8-bit RGB, every row filtered by `filter`: a file no
// fault of which libpng misses.
std::string rgbRows(int filter, std::uint32_t rows = 3)
{
    // Each row is its filter byte and 4 * 3 = 12 samples; the largest in three rows is 11 * 20 + 2
    // = 222, so none wraps. Passing 2 for `rows` gives a stream one row short of the height of 3
    // in the header.
    return testpng::compressed(rows, [&](std::uint32_t y) {
        std::string row(1, static_cast<char>(filter));
        for (int i = 0; i < 12; ++i) row += static_cast<char>(i * 20 + static_cast<int>(y));
        return row;
    });
}
std::string paletteRows()
{
    // Each row is filter byte 0 and the four indices 1, 0, 1, 0, which a palette of two colours
    // covers. The length 5 is given because the literal begins with a zero byte.
    return testpng::compressed(3, [](std::uint32_t) { return std::string("\0\1\0\1\0", 5); });
}

TEST(PngRead, ADamagedFileIsRefusedInFrenchAndNothingPrinted)
{
    using testpng::chunk, testpng::header, testpng::pngFile;
    const std::string rgb = header(4, 3, 8, 2), pixels = chunk("IDAT", rgbRows(0));
    const std::string palette = header(4, 3, 8, 3), indices = chunk("IDAT", paletteRows());
    const std::string good = pngFile(rgb + pixels);
    // `idat` is the first byte of the compressed data and `idatEnd` the first byte after the IDAT
    // chunk. So idatEnd - 1 is the last byte of its CRC, and idatEnd - 5 the last byte of zlib's
    // own checksum, just before that CRC.
    const std::size_t idat = good.find("IDAT") + 4, idatEnd = good.size() - 12;
    // With `mended` the CRCs are computed again, so the changed byte gets past the CRC check and
    // meets the check it is meant for, such as the compression method at byte 26 or the filter
    // method at 27.
    const auto changed = [&](std::size_t at, char to, bool mended) {
        std::string png = good;
        png[at] = to;
        return mended ? withCrcsMended(png) : png;
    };
    // Leaves the CRCs alone, as it is used on bytes of the CRCs themselves. XOR with 0x55 always
    // changes the byte, whatever it was. The CRC of IHDR starts at 8 + 4 + 4 + 13 = 29.
    const auto flipped = [&](std::size_t at) { return changed(at, static_cast<char>(good[at] ^ 0x55), false); };
    // Takes the 13 bytes of a good IHDR and adds one, so that the length is the only thing wrong
    // with it.
    std::string longHeader = pngFile(chunk("IHDR", good.substr(16, 13) + '\0') + pixels);
    // The bare stream, for the cases that cut it in half or swap its two-byte header. The header
    // 78 bb has the bit set that announces a preset dictionary, whose four-byte identifier comes
    // next.
    const std::string zlib = rgbRows(0);
    const struct {
        const char* name;
        std::string file, refusal;
    } damaged[] = {
        {"a bit depth of 3", pngFile(header(4, 3, 3, 2) + pixels), "en-tête IHDR invalide (profondeur de bits inconnue)"},
        {"colour type 5", pngFile(header(4, 3, 8, 5) + pixels), "en-tête IHDR invalide (type de couleur inconnu)"},
        {"RGB of 4 bits", pngFile(header(4, 3, 4, 2) + pixels),
         "en-tête IHDR invalide (profondeur de bits impossible pour ce type de couleur)"},
        {"interlace method 2", pngFile(header(4, 3, 8, 2, 2) + pixels), "en-tête IHDR invalide (entrelacement inconnu)"},
        {"compression method 1", changed(26, 1, true), "en-tête IHDR invalide (compression inconnue)"},
        {"filter method 1", changed(27, 1, true), "en-tête IHDR invalide (méthode de filtrage inconnue)"},
        {"a width of 0", pngFile(header(0, 3, 8, 2) + pixels), "en-tête IHDR invalide (largeur nulle)"},
        {"a height of 0", pngFile(header(4, 0, 8, 2) + pixels), "en-tête IHDR invalide (hauteur nulle)"},
        {"an IHDR of 14 bytes", longHeader, "en-tête IHDR invalide"},
        {"two IHDR", pngFile(rgb + rgb + pixels), "en-tête IHDR invalide (bloc IHDR en double)"},
        {"no IHDR", pngFile(pixels), "pas de bloc IHDR en tête"},
        {"the CRC of IHDR", flipped(29), "somme de contrôle (CRC) fausse dans le bloc IHDR"},
        {"the CRC of IDAT", flipped(idatEnd - 1), "somme de contrôle (CRC) fausse dans le bloc IDAT"},
        {"the CRC of IEND", flipped(good.size() - 1), "somme de contrôle (CRC) fausse dans le bloc IEND"},
        {"a cut zlib stream", pngFile(rgb + chunk("IDAT", zlib.substr(0, zlib.size() / 2))),
         "données d'image incomplètes"},
        {"a row missing", pngFile(rgb + chunk("IDAT", rgbRows(0, 2))), "données d'image incomplètes"},
        {"an empty IDAT", pngFile(rgb + chunk("IDAT", "")), "données d'image incomplètes"},
        {"no IDAT", pngFile(rgb), "pas de données d'image (bloc IDAT) avant le bloc IEND"},
        {"filter byte 7", pngFile(rgb + chunk("IDAT", rgbRows(7))), "filtre de ligne inconnu : données d'image abîmées"},
        {"zlib's header", changed(idat, 0x77, true), "données compressées abîmées dans le bloc IDAT"},
        {"zlib garbage", pngFile(rgb + chunk("IDAT", "\x78\x9c" + std::string(30, '\xff'))),
         "données compressées abîmées dans le bloc IDAT"},
        {"zlib's dictionary", pngFile(rgb + chunk("IDAT", std::string("\x78\xbb\0\0\0\1", 6) + zlib.substr(2))),
         "données compressées abîmées dans le bloc IDAT"},
        {"zlib's checksum", changed(idatEnd - 5, static_cast<char>(good[idatEnd - 5] ^ 1), true),
         "somme de contrôle des données compressées fausse"},
        {"no palette", pngFile(palette + indices), "pas de palette (bloc PLTE) avant les pixels"},
        {"a palette after the pixels", pngFile(palette + indices + chunk("PLTE", std::string(6, '\0'))),
         "pas de palette (bloc PLTE) avant les pixels"},
        {"an empty palette", pngFile(palette + chunk("PLTE", "") + indices), "palette (bloc PLTE) invalide"},
        {"a palette of 4 bytes", pngFile(palette + chunk("PLTE", "abcd") + indices), "palette (bloc PLTE) invalide"},
        {"a palette of 300 colours", pngFile(palette + chunk("PLTE", std::string(900, '\0')) + indices),
         "palette (bloc PLTE) invalide"},
        {"two palettes", pngFile(palette + chunk("PLTE", std::string(6, '\0')) + chunk("PLTE", std::string(6, '\0')) + indices),
         "bloc PLTE en double"},
        {"an unknown critical chunk", pngFile(rgb + chunk("ABCD", "xx") + pixels), "bloc ABCD inconnu, nécessaire à l'image"},
        {"a digit in a chunk type", pngFile(rgb + chunk("AB1D", "xx") + pixels), "type de bloc invalide"},
        {"a chunk length past 2^31", testpng::kSignature + rgb + std::string("\x80\0\0\x01IDAT", 8) + std::string(20, 'x'),
         "longueur de bloc invalide"},
        {"line ends converted", changed(4, '\n', false).erase(5, 1), "PNG abîmé par une conversion des fins de ligne"},
        {"a signature of another kind", changed(3, 'X', false), "ce n'est pas un PNG (signature inconnue)"},
    };
    // The undamaged file must be read, or the refusals below would prove nothing about the damage.
    ASSERT_FALSE(read(good).refusal) << *read(good).refusal;
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // libpng's default handlers print warnings and errors to stderr, so capturing it shows
        // whether any message slipped past the reader.
        testing::internal::CaptureStderr();
        const auto r = read(d.file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(r.refusal.value_or("lu"), "PNG illisible : " + d.refusal);
        EXPECT_FALSE(french::speaksEnglish(r.refusal.value_or(""))) << *r.refusal;
        EXPECT_EQ(r.picture.width, 0);
    }
}

TEST(PngRead, AnyOtherDamageIsRefusedInFrench)
{
    if (!have("pnmtopng")) GTEST_SKIP() << "pnmtopng is not installed";
    TempFolder folder;
    const std::string png = plainRgbPng(folder);
    const std::size_t idat = png.find("IDAT") + 4;
    // Each byte of the compressed pixels in turn: zlib says many things, and
    // the user reads none of them in English.
    for (std::size_t at = idat + 2; at < idat + 40; ++at) {
        std::string damaged = png;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
        // Without mended CRCs every one of these files would be refused for its CRC, and zlib's
        // messages would never come up.
        const auto r = read(withCrcsMended(damaged));
        // Damage that still lets the file be read is accepted; this test is only about the wording
        // of refusals.
        if (!r.refusal) continue;
        EXPECT_TRUE(r.refusal->starts_with("PNG illisible")) << *r.refusal;
        EXPECT_FALSE(french::speaksEnglish(*r.refusal)) << *r.refusal;
    }
}

TEST(PngRead, ADamagedTextChunkIsPassedOverInSilence)
{
    if (!have("convert")) GTEST_SKIP() << "convert is not installed";
    TempFolder folder;
    std::string png = writePng(folder, manyColours(), Netpbm::Ppm, 255, "convert {in} PNG24:{out}");
    const std::size_t text = png.find("tEXt");
    ASSERT_NE(text, std::string::npos);
    // The data starts 4 bytes after the type's first letter, so this changes the third byte of the
    // text. The CRC is left as it was and no longer fits. The small first letter of tEXt marks a
    // chunk the picture can do without, so the pixels must still come through.
    png[text + 6] = static_cast<char>(png[text + 6] ^ 0x20);
    testing::internal::CaptureStderr();
    const auto r = read(png);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_TRUE(samePixels(r.picture, manyColours()));
}

// Noise, which does not compress: the file is about as large as its pixels.
Source noise()
{
    unsigned seed = 12345;
    return drawn(120, 90, [&](int, int) {
        // The unsigned arithmetic wraps by definition. The seed starts from the same number on
        // each call of noise(), so a test can draw the picture again to compare.
        seed = seed * 1103515245 + 12345;
        // Uses the upper 24 bits, because the low bits of such a generator repeat after short
        // periods.
        return Rgba{static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                    static_cast<std::uint8_t>(seed >> 8), 255};
    });
}

// `png` in memory, each read told to `seen` (offset, count) first.
formats::ByteSource watched(const std::string& png, const std::function<void(long, long)>& seen)
{
    // Keeps a reference to `png`, which must outlive the source returned, but its own copy of
    // `seen`.
    return {static_cast<long>(png.size()), [&png, seen](long offset, long count) {
                // Called before any bytes are handed over, so a `seen` that throws makes the read
                // itself fail.
                seen(offset, count);
                return png.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
            }};
}

// The 8-byte signature and an IHDR of the size given, 8-bit RGB, and nothing after it.
std::string headerOnly(std::uint32_t width, std::uint32_t height)
{
    // The second part is given its length because it starts with zero bytes: the length 13, then
    // the type.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, each as four bytes with the high one first.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(v >> shift & 0xFF);
    // Depth 8 and colour type 2, then zeros for compression, filter and interlacing.
    png += std::string("\x08\x02\0\0\0", 5);
    // Room for the CRC, which withCrcsMended() writes in place; the whole comes to 33 bytes.
    png += std::string(4, '\0');
    return withCrcsMended(png);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Counted in kilobytes on Linux. It is a peak and never falls, so a difference shows only what
    // went beyond the highest use so far.
    return usage.ru_maxrss;
}

TEST(PngRead, AShortFileWhoseTextChunkClaimsGigabytesTakesNoMemoryForIt)
{
    // libpng takes and clears a buffer of the length a text or palette chunk
    // claims before it reads a byte of it: 2 GB for these 49 bytes.
    for (const std::string chunk : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
        // 33 bytes of header, 4 of length, 4 of type and 8 of text make the 49. The length
        // 0x7ffffff0 is still below PNG's limit of 2^31 - 1, so it is not refused as invalid and
        // the reader has to compare it with the file's size.
        const std::string png = headerOnly(5, 3) + std::string("\x7f\xff\xff\xf0", 4) + chunk + "abcdefgh";
        const long before = peakKilobytes();
        const auto r = read(png);
        // 64 MB leaves room for ordinary use, yet is far below the 2 GB claimed.
        EXPECT_LT(peakKilobytes() - before, 64 * 1024) << chunk;
        EXPECT_EQ(r.refusal.value_or("lu"),
                  "fichier tronqué : 49 octets, le bloc " + chunk + " s'arrête avant sa fin");
    }
}

TEST(PngRead, APictureOverTheLimitsIsRefusedFromItsHeader)
{
    // Different limits are broken in turn: the width, the height, the count alone (5000x5000), and
    // the same with small limits. 20x11 fits sides of 20x20, but has 220 pixels against 200.
    // 10x2147483647 has a product too large for 32 bits.
    const struct {
        std::uint32_t width, height;
        formats::PictureLimits limits;
        std::string refusal;
    } cases[] = {
        {40000, 10, kLimits, "image de 40000x10 : trop grande (au plus 32767x32767 et 16777216 pixels)"},
        {10, 2147483647, kLimits, "image de 10x2147483647 : trop grande (au plus 32767x32767 et 16777216 pixels)"},
        {5000, 5000, kLimits, "image de 5000x5000 : trop grande (au plus 32767x32767 et 16777216 pixels)"},
        {21, 10, {20, 10, 200}, "image de 21x10 : trop grande (au plus 20x10 et 200 pixels)"},
        {20, 11, {20, 20, 200}, "image de 20x11 : trop grande (au plus 20x20 et 200 pixels)"},
    };
    for (const auto& c : cases) {
        long asked = 0;
        const std::string png = headerOnly(c.width, c.height);
        const auto r = formats::readPng(watched(png, [&](long, long count) { asked += count; }), c.limits);
        EXPECT_EQ(r.refusal.value_or("lu"), c.refusal);
        // Signature 8, length and type of IHDR 8, width and height 8: the refusal needs no more
        // than these 24 bytes. The sum is of bytes asked for, not of bytes received.
        EXPECT_LE(asked, 24) << "only the header is read";
    }
}

TEST(PngRead, TheCallersRuleRefusesFromTheHeaderBeforeTheCountOfPixels)
{
    // 4096x4096 at 16 bits a sample: 100 MB of rows in less than 1 MB of file.
    const std::string huge = testpng::pngFile(
        testpng::header(4096, 4096, 16, 2) +
        testpng::chunk("IDAT", testpng::compressed(4096, [](std::uint32_t) { return std::string(1 + 6 * 4096, '\0'); })));
    ASSERT_LT(huge.size(), 1'000'000u);
    std::vector<std::pair<long, long>> asked;
    // 4096x4096 = 16,777,216 is over this count of 1,048,576 as well, so getting the rule's own
    // words back shows that the rule is asked first.
    formats::PictureLimits limits{32767, 32767, 1 << 20};
    // The rule refuses by returning the message for the user and lets the picture pass with
    // nullopt.
    limits.rule = [&](long width, long height) -> std::optional<std::string> {
        asked.emplace_back(width, height);
        if (width > 640 || height > 480) return "image de " + std::to_string(width) + "x" + std::to_string(height) + " : plus grande que l'écran";
        return std::nullopt;
    };
    // This local hides the function read(), which is why the test calls formats::readPng itself.
    long read = 0;
    const auto r = formats::readPng(watched(huge, [&](long, long count) { read += count; }), limits);
    EXPECT_EQ(r.refusal.value_or("lu"), "image de 4096x4096 : plus grande que l'écran");
    EXPECT_LE(read, 24) << "only the header is read";
    // Asked once only, with the size from the header.
    EXPECT_EQ(asked, (std::vector<std::pair<long, long>>{{4096, 4096}}));

    // Within the rule, the count of pixels still holds; a width of 0 is libpng's to refuse.
    limits.rule = [&](long width, long height) -> std::optional<std::string> {
        asked.emplace_back(width, height);
        return std::nullopt;
    };
    EXPECT_EQ(formats::readPng(formats::memorySource(huge), limits).refusal.value_or("lu"),
              "image de 4096x4096 : trop grande (au plus 32767x32767 et 1048576 pixels)");
    // Forgets the calls made for the large picture, so that what is left comes from the next read
    // alone.
    asked.clear();
    EXPECT_EQ(formats::readPng(formats::memorySource(testpng::pngFile(testpng::header(0, 5, 8, 2))), limits)
                  .refusal.value_or("lu"),
              "PNG illisible : en-tête IHDR invalide (largeur nulle)");
    // A width of 0 is refused before the rule is asked, so a rule need not expect an empty
    // picture.
    EXPECT_TRUE(asked.empty());
}

TEST(PngRead, APictureAtTheLimitsIsRead)
{
    if (!have("convert")) GTEST_SKIP() << "convert is not installed";
    TempFolder folder;
    const Source blank = drawn(20, 10, [](int, int) { return Rgba{255, 255, 255, 255}; });
    const std::string png = writePng(folder, blank, Netpbm::Ppm, 255, "convert {in} PNG24:{out}");
    // 20 * 10 = 200 meets all three limits exactly: they are inclusive. One pixel less in the
    // count, below, refuses the same file.
    const auto atLimits = read(png, {20, 10, 200});
    ASSERT_FALSE(atLimits.refusal) << *atLimits.refusal;
    EXPECT_TRUE(samePixels(atLimits.picture, blank));
    EXPECT_EQ(read(png, {20, 10, 199}).refusal.value_or("lu"),
              "image de 20x10 : trop grande (au plus 20x10 et 199 pixels)");
}

TEST(PngRead, ALargeFileIsReadPieceByPiece)
{
    if (!have("pnmtopng")) GTEST_SKIP() << "pnmtopng is not installed";
    TempFolder folder;
    const std::string png = writePng(folder, noise(), Netpbm::Ppm, 255, "pnmtopng -force {in} > {out}");
    // Guards the test itself: in a small file even one read of everything could be about the size
    // of an ordinary piece.
    ASSERT_GT(png.size(), 30000u);
    long largest = 0;
    const auto r = formats::readPng(watched(png, [&](long, long count) { largest = std::max(largest, count); }),
                                    kLimits);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_TRUE(samePixels(r.picture, noise()));
    // Reading the whole file at once, or in halves, would fail here.
    EXPECT_LT(largest, static_cast<long>(png.size()) / 4);
}

TEST(PngRead, WhatTheSourceThrowsAmidThePixelsReachesTheCaller)
{
    if (!have("pnmtopng")) GTEST_SKIP() << "pnmtopng is not installed";
    TempFolder folder;
    const std::string png = writePng(folder, noise(), Netpbm::Ppm, 255, "pnmtopng -force {in} > {out}");
    // Throws only past the middle, when the header and the first rows have already been read. The
    // noise matters here: the file must be large enough to be fetched in several pieces, or no
    // read would start that far in.
    const auto failing = watched(png, [&](long offset, long) {
        if (offset > static_cast<long>(png.size()) / 2) throw std::runtime_error("disque illisible");
    });
    // The source's own exception must come out with its type, and not be turned into a refusal
    // that blames the PNG.
    EXPECT_THROW(formats::readPng(failing, kLimits), std::runtime_error);
}

}  // namespace
