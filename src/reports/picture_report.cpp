#include "reports/picture_report.h"

#include <cstdlib>
#include <set>
#include <tuple>

#include "sheets/sprite_files.h"
#include "sheets/picture_frames.h"
#include "offscreen/reading.h"
#include "reports/report.h"
#include "colours/hex.h"
#include "formats/bmp/reader.h"
#include "formats/picture_file.h"
#include "formats/png/reader.h"
#include "images/affiche_bmp.h"
#include "system/failure.h"
#include "system/errors.h"

namespace reports {
namespace {

// What an uncompressed file holds after its pixel rows.
long bytesAfterRows(const formats::Bmp& bmp)
{
    if (bmp.compression != formats::compression::None) return 0;
    return bmp.fileLength - bmp.pixelOffset - static_cast<long>(bmp.rows.size());
}

// The keys that straighten a picture of width `largeur` in the viewer.
std::string straightening(int largeur)
{
    const int droite = LargeurDroite(largeur), presses = droite - largeur;
    if (presses == 0) return std::to_string(droite) + " (dans l'afficheur : droite dès l'affichage)";
    return std::to_string(droite) + " (dans l'afficheur : " + (presses > 0 ? "flèche droite " : "flèche gauche ") +
           std::to_string(std::abs(presses)) + " fois depuis " + std::to_string(largeur) + ")";
}

// The bitmap's headers; false when they cannot be read.
bool describeBitmapFile(const std::filesystem::path& file, Report& report, std::optional<std::string>& refusal)
{
    const formats::Bmp bmp = formats::loadAnyBitmap(file);
    if (bmp.infoSize != 0) report.line("en-tête", formats::bmpHeaderName(bmp.infoSize));
    if (bmp.headerRead) {
        report.line("taille", std::to_string(bmp.width) + "x" + std::to_string(bmp.rowCount()) +
                                  (bmp.topDown() ? " (lignes de haut en bas)" : ""));
        report.line("bits par pixel", std::to_string(bmp.bits));
        report.line("compression", formats::bmpCompressionName(bmp.compression));
        report.line("début des pixels", "octet " + std::to_string(bmp.pixelOffset));
    }
    if (bmp.coloursRead && !bmp.colours.empty()) report.line("couleurs", std::to_string(bmp.colours.size()));
    refusal = bmp.refusal;
    if (refusal) return false;
    report.line("octets d'image", std::to_string(bmp.rows.size()));
    if (const long after = bytesAfterRows(bmp); after > 0)
        report.line("octets en trop", std::to_string(after) + " après les lignes (ni affichés ni convertis)");
    return true;
}

long distinctColours(const formats::Picture& picture)
{
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& c : picture.colours)
        if (!picture.alpha || c.alpha >= 128) seen.emplace(c.red, c.green, c.blue);
    return static_cast<long>(seen.size());
}

void describeColours(bool alpha, const colours::Picture16& sixteen, const colours::ReferencePalette& palette, const colours::ColourOptions& options,
                     Report& report)
{
    const std::string key = options.transparentColour ? "la couleur " + colours::hexColour(*options.transparentColour) : "";
    report.line("transparence", alpha ? "l'alpha : transparent en dessous de 128" + (key.empty() ? "" : ", et " + key)
                                : !key.empty() ? key
                                               : "la couleur " + std::to_string(options.transparent.value_or(0)));
    std::string registers = sixteen.byColour ? "couleur par couleur, dans " + palette.described()
                                             : "les indices de l'image (de 0 à 15) et sa table";
    if (sixteen.moved > 0)
        registers += ", " + plural(sixteen.moved, "pixel") + " à la couleur la plus proche";
    report.line("registres", registers);
    if (!sixteen.differing.empty())
        report.line("palette", colours::differingTable(sixteen, palette) + " : voir --palette, ou les lignes PALETTE de --basic");
}

const char* directionName(formats::Tag::Direction direction)
{
    switch (direction) {
    case formats::Tag::Direction::forward: return "en avant";
    case formats::Tag::Direction::reverse: return "à rebours";
    case formats::Tag::Direction::pingPong: return "aller-retour";
    case formats::Tag::Direction::pingPongReverse: return "retour-aller";
    }
    return "";
}

std::string range(int first, int last)
{
    return first == last ? "image " + std::to_string(first)
                         : "images " + std::to_string(first) + " à " + std::to_string(last);
}

// A GIF or an Aseprite file: its frames, their durations and tags, and the
// part of the canvas --trim keeps.
std::optional<std::string> describeFrames(const std::filesystem::path& file, const char* format,
                                          colours::ReferencePalette& palette, const colours::ColourOptions& options, std::ostream& out)
{
    out << file.string() << " : " << format << '\n';
    Report report(out);
    sheets::PictureFrames frames;
    if (auto refusal = sheets::readFrames(file, formats::kPictureLimits, palette, options, {}, frames)) {
        report.line("refusé", *refusal);
        return refusal;
    }
    report.line("format", frames.kind);
    report.line("taille", std::to_string(frames.canvasWidth) + "x" + std::to_string(frames.canvasHeight) +
                              " (chaque image)");
    if (!frames.layers.empty()) {
        std::string names;
        for (const auto& layer : frames.layers) names += (names.empty() ? "" : ", ") + layer;
        report.line("calques", names);
    }
    report.line("images", std::to_string(frames.count));
    for (int k = 0; k < frames.count; ++k) {
        std::string line = std::to_string(frames.durationsMs[static_cast<std::size_t>(k)]) + " ms";
        for (const auto& tag : frames.tags)
            if (k >= tag.first && k <= tag.last) line += ", " + tag.name;
        report.line("image " + std::to_string(k), line);
    }
    for (const auto& tag : frames.tags)
        report.line("étiquette", tag.name + " : " + range(tag.first, tag.last) + ", " + directionName(tag.direction) +
                                     (tag.repeat > 0 ? ", " + std::to_string(tag.repeat) + " fois" : ""));
    const auto visible = sheets::visiblePart(frames);
    report.line("rognage", visible ? std::to_string(visible->width) + "x" + std::to_string(visible->height) + " en (" +
                                         std::to_string(visible->x) + ", " + std::to_string(visible->y) +
                                         ") avec --trim"
                                   : "rien de visible");
    describeColours(frames.alpha, frames.column, palette, options, report);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> describePicture(Programme& p, const std::filesystem::path& file, colours::ReferencePalette& palette,
                                           const colours::ColourOptions& options, std::ostream& out)
{
    // A file that cannot be read gets its one line on stderr, and nothing here.
    if (const auto why = rt::notAReadableFile(file))
        throw rt::ServiceFailure("Impossible d'ouvrir " + file.string() + " : " + *why);
    const formats::PictureFormat format = formats::pictureFormat(file);
    if (format == formats::PictureFormat::gif || format == formats::PictureFormat::aseprite)
        return describeFrames(file, format == formats::PictureFormat::gif ? "GIF" : "Aseprite", palette, options, out);
    const bool png = format == formats::PictureFormat::png;
    out << file.string() << (png ? " : PNG\n" : " : BMP\n");
    Report report(out);
    std::optional<std::string> refusal;
    if (!png && !describeBitmapFile(file, report, refusal)) {
        report.line("refusé", *refusal);
        return refusal;
    }
    const formats::PictureRead read = formats::loadPicture(file);
    if (png && !read.refusal) {
        const formats::Picture& picture = read.picture;
        report.line("format", picture.kind);
        report.line("taille", std::to_string(picture.width) + "x" + std::to_string(picture.height));
        report.line("couleurs", picture.indexed ? std::to_string(picture.table.size()) + " dans la table"
                                                : std::to_string(distinctColours(picture)) + " différentes");
    }
    colours::Picture16 sixteen;
    refusal = read.refusal;
    if (!refusal) refusal = colours::toSixteenColours(read.picture, palette, options, sixteen);
    if (!refusal) describeColours(read.picture.alpha, sixteen, palette, options, report);

    if (!refusal && !png) {
        // The viewer's own reading: 4-bit bitmaps that fit the screen.
        const formats::Bmp& viewed = offscreen::loadBitmap(p, file, false);
        if (viewed.bits != 4) report.line("afficheur", "non, il ne prend que les BMP de 4 bits (convert prend celui-ci)");
        else if (viewed.refusal) refusal = viewed.refusal;
        else report.line("largeur droite", straightening(p.largeur));
    }
    if (refusal) report.line("refusé", *refusal);
    return refusal;
}

}  // namespace reports
