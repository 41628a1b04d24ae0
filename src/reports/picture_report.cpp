/*
 * Writes a French report on a picture, a labelled line at a time, and hands back the reason when
 * it is refused. describePicture sends GIF and Aseprite files to describeFrames, which walks their
 * frames, tags and slices, and handles PNG and BMP itself. Both routes map the colours in
 * describing mode and share describeColours to tell the outcome. A refusal is printed as the last
 * line and returned too, so the caller gets the same text as the reader.
 */
#include "reports/picture_report.h"

#include <cstdlib>
#include <set>
#include <span>
#include <vector>

#include "colours/hex.h"
#include "formats/bmp/reader.h"
#include "images/affiche_bmp.h"
#include "images/palette_bmp.h"
#include "reports/report.h"
#include "sheets/picture_frames.h"

namespace reports {
namespace {

// The most tags a frame's line names: past them it counts them, so that the
// report of a file whose tags all cover all its frames stays in proportion
// to its frames and tags.
constexpr std::size_t kTagsNamedAFrame = 3;

// What an uncompressed file holds after its pixel rows.
long bytesAfterRows(const formats::Bmp& bmp)
{
    // Example: a file of 1000 bytes with pixels from byte 118 and 800 bytes of rows has 82 left
    // over. A compressed bitmap gives 0, so the caller writes no line for it.
    if (bmp.compression != formats::compression::None) return 0;
    return bmp.fileLength - bmp.pixelOffset - static_cast<long>(bmp.rows.size());
}

// The keys that straighten a picture of width `largeur` in the viewer.
std::string straightening(int largeur)
{
    // The sign picks the arrow and the size the number of presses, one per pixel of width: from
    // 100, a straight width of 104 would be 4 presses to the right.
    const int droite = LargeurDroite(largeur), presses = droite - largeur;
    if (presses == 0) return std::to_string(droite) + " (dans l'afficheur : droite dès l'affichage)";
    return std::to_string(droite) + " (dans l'afficheur : " + (presses > 0 ? "flèche droite " : "flèche gauche ") +
           std::to_string(std::abs(presses)) + " fois depuis " + std::to_string(largeur) + ")";
}

// The bitmap's headers; false when they cannot be read.
bool describeBitmapFile(const formats::Bmp& bmp, Report& report, std::optional<std::string>& refusal)
{
    // Each group of lines has its own condition, so a bitmap refused halfway still shows the part
    // of its headers that was read.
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

// Alpha takes precedence over the other rules, with a transparent colour named beside it; then
// come that colour alone, the transparent index, and last the rule the mapping found. A
// transparent index given along with either of the first two goes unmentioned.
void describeColours(bool alpha, const colours::Picture16& sixteen, const colours::ReferencePalette& palette, const colours::ColourOptions& options,
                     Report& report)
{
    const std::string key = options.transparentColour ? "la couleur " + colours::hexColour(*options.transparentColour) : "";
    // Without alpha, a key or an index, a 4-bit bitmap's colour 0, or nothing.
    const std::string rule = sixteen.clearRule.empty() ? "aucune, l'image est opaque" : sixteen.clearRule;
    report.line("transparence", alpha                 ? "l'alpha : transparent en dessous de 128" + (key.empty() ? "" : ", et " + key)
                                : !key.empty()        ? key
                                : options.transparent ? "la couleur " + std::to_string(*options.transparent)
                                                      : rule);
    std::string registers = sixteen.byColour ? "couleur par couleur, dans " + palette.described()
                                             : "les indices de l'image (de 0 à 15) et sa table";
    if (sixteen.moved > 0)
        registers += ", " + plural(sixteen.moved, "pixel") + " à la couleur la plus proche";
    report.line("registres", registers);
    if (!sixteen.differing.empty())
        report.line("palette", colours::differingTable(sixteen, palette) + " : voir --palette, ou les lignes PALETTE de --basic");
    if (!sixteen.lacking.empty()) report.line("remarque", sixteen.lacking);
}

// Describing needs no mapping: colours the palette lacks are told, not refused.
colours::ColourOptions describing(colours::ColourOptions options)
{
    options.describing = true;
    return options;
}

// The different colours of the visible pixels of all the frames.
long distinctColours(std::span<const formats::Picture> frames)
{
    // One flag for each 24-bit colour, so counting takes a single pass. The key packs the
    // channels: red 1, green 2, blue 3 give 65536 + 512 + 3 = 66051.
    std::vector<bool> seen(1 << 24);
    long count = 0;
    for (const formats::Picture& frame : frames)
        for (long y = 0; y < frame.height; ++y)
            for (long x = 0; x < frame.width; ++x) {
                const formats::Rgba c = frame.at(x, y);
                const auto key = static_cast<std::size_t>(c.red << 16 | c.green << 8 | c.blue);
                // The options are not consulted here, so a colour they make transparent is still
                // counted.
                if ((frame.alpha && c.alpha < 128) || seen[key]) continue;
                seen[key] = true;
                ++count;
            }
    return count;
}

const char* directionName(formats::Tag::Direction direction)
{
    switch (direction) {
    case formats::Tag::Direction::forward: return "en avant";
    case formats::Tag::Direction::reverse: return "à rebours";
    case formats::Tag::Direction::pingPong: return "aller-retour";
    case formats::Tag::Direction::pingPongReverse: return "retour-aller";
    }
    // Reached when the value is none of those above; the tag's line then ends without a direction.
    return "";
}

// Both ends are included: 2 and 5 give "images 2 à 5", 3 and 3 give "image 3".
std::string range(int first, int last)
{
    return first == last ? "image " + std::to_string(first)
                         : "images " + std::to_string(first) + " à " + std::to_string(last);
}

std::string box(long x, long y, long width, long height)
{
    return std::to_string(width) + "x" + std::to_string(height) + " en (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A slice in a line, whatever its keys: its first one and how many follow;
// its text in a second, without what would drive the terminal.
void describeSlice(const formats::Slice& slice, Report& report)
{
    // front() needs at least one key: a slice without any must not get here.
    const formats::SliceKey& k = slice.keys.front();
    std::string line = slice.name + " : " + box(k.x, k.y, k.width, k.height) + " à l'image " + std::to_string(k.frame);
    if (slice.pivot) line += ", pivot (" + std::to_string(k.pivotX) + ", " + std::to_string(k.pivotY) + ")";
    if (slice.nineSlice) line += ", centre " + box(k.centreX, k.centreY, k.centreWidth, k.centreHeight);
    if (slice.keys.size() > 1) line += ", puis " + std::to_string(slice.keys.size() - 1) + " autres clés";
    report.line("tranche", line);
    if (slice.text.empty()) return;
    std::string text = slice.text;
    // The cast matters where char is signed: the bytes of an accented letter in UTF-8 would be
    // negative, pass for less than 0x20 and turn into question marks. Tabs and line breaks do turn
    // into them.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    report.line("texte", text);
}

// A GIF or an Aseprite file: its frames, their durations and tags, and the
// part of the canvas --trim keeps.
std::optional<std::string> describeFrames(const std::filesystem::path& file, const char* format,
                                          formats::AnimationRead read, colours::ReferencePalette& palette,
                                          const colours::ColourOptions& options, std::ostream& out)
{
    out << file.string() << " : " << format << '\n';
    Report report(out);
    // Counted before the frames are moved into framesOf; afterwards read can no longer be relied
    // on to hold them.
    const long colourCount = read.refusal ? 0 : distinctColours(read.animation.frames);
    sheets::PictureFrames frames;
    if (auto refusal = sheets::framesOf(std::move(read), palette, describing(options), {}, frames)) {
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
    report.line("couleurs", std::to_string(colourCount) + " différentes");
    // The tags that cover each frame, swept once from the first frame to the
    // last: a frame names a few of them, and counts them when they are more.
    std::vector<std::vector<int>> starting(static_cast<std::size_t>(frames.count) + 1), ending = starting;
    // A tag enters at its first frame and leaves at the one after its last: in a file of 4 frames,
    // a tag over 1 to 2 goes into starting[1] and ending[3]. A tag that reaches frame 3 needs
    // ending[4], hence the extra element. Both ends have to lie within the frames.
    for (int t = 0; t < static_cast<int>(frames.tags.size()); ++t) {
        starting[static_cast<std::size_t>(frames.tags[static_cast<std::size_t>(t)].first)].push_back(t);
        ending[static_cast<std::size_t>(frames.tags[static_cast<std::size_t>(t)].last) + 1].push_back(t);
    }
    // Ordered by index, so a frame names its tags in the order of frames.tags.
    std::set<int> covering;
    for (int k = 0; k < frames.count; ++k) {
        for (const int t : ending[static_cast<std::size_t>(k)]) covering.erase(t);
        for (const int t : starting[static_cast<std::size_t>(k)]) covering.insert(t);
        std::string line = std::to_string(frames.durationsMs[static_cast<std::size_t>(k)]) + " ms";
        // With 3 tags the line names them all; with 4 it just says how many.
        if (covering.size() > kTagsNamedAFrame)
            line += ", " + std::to_string(covering.size()) + " étiquettes (voir plus bas)";
        else
            for (const int t : covering) line += ", " + frames.tags[static_cast<std::size_t>(t)].name;
        report.line("image " + std::to_string(k), line);
    }
    for (const auto& tag : frames.tags)
        report.line("étiquette", tag.name + " : " + range(tag.first, tag.last) + ", " + directionName(tag.direction) +
                                     (tag.repeat > 0 ? ", " + std::to_string(tag.repeat) + " fois" : ""));
    for (const auto& slice : frames.slices) describeSlice(slice, report);
    const auto visible = sheets::visiblePart(frames);
    report.line("rognage", visible ? std::to_string(visible->width) + "x" + std::to_string(visible->height) + " en (" +
                                         std::to_string(visible->x) + ", " + std::to_string(visible->y) +
                                         ") avec --trim"
                                   : "rien de visible");
    describeColours(frames.alpha, frames.column, palette, options, report);
    return std::nullopt;
}

}  // namespace

// The picture is taken by value so that its frames can be moved on to describeFrames instead of
// copied.
std::optional<std::string> describePicture(const std::filesystem::path& file, formats::PictureFile read,
                                           colours::ReferencePalette& palette, const colours::ColourOptions& options,
                                           std::ostream& out)
{
    if (read.format == formats::PictureFormat::gif || read.format == formats::PictureFormat::aseprite)
        return describeFrames(file, read.format == formats::PictureFormat::gif ? "GIF" : "Aseprite", std::move(read.frames),
                              palette, options, out);
    const bool png = read.format == formats::PictureFormat::png;
    out << file.string() << (png ? " : PNG\n" : " : BMP\n");
    Report report(out);
    std::optional<std::string> refusal;
    // read.bitmap has to be set for anything that is neither GIF, Aseprite nor PNG. A bitmap whose
    // headers are refused stops here, before its frames are looked at.
    if (!png && !describeBitmapFile(*read.bitmap, report, refusal)) {
        report.line("refusé", *refusal);
        return refusal;
    }
    refusal = read.frames.refusal;
    // Null once refused: the uses below sit behind a test of picture or of refusal, and a new one
    // needs the same.
    const formats::Picture* picture = refusal ? nullptr : &read.frames.animation.frames.front();
    // A bitmap without a table counts its colours as a PNG does.
    if (!png && picture && !picture->indexed) report.line("couleurs", std::to_string(distinctColours({picture, 1})) + " différentes");
    if (png && picture) {
        report.line("format", picture->kind);
        report.line("taille", std::to_string(picture->width) + "x" + std::to_string(picture->height));
        report.line("couleurs", picture->indexed ? std::to_string(picture->table.size()) + " dans la table"
                                                 : std::to_string(distinctColours({picture, 1})) + " différentes");
    }
    colours::Picture16 sixteen;
    // The refusal runs through the remaining steps: once one of them sets it, those that follow
    // are skipped and the end of the function prints it.
    if (!refusal) refusal = colours::toSixteenColours(*picture, palette, describing(options), sixteen);
    if (!refusal) describeColours(picture->alpha, sixteen, palette, options, report);

    if (!refusal && !png) {
        // What the viewer takes: 4-bit bitmaps that fit the screen.
        const formats::Bmp& bmp = *read.bitmap;
        // Having other than 4 bits is told, not refused, since convert takes such a bitmap. A
        // 4-bit one beyond kLimitesAfficheur is refused, although its colours have been described
        // by then.
        if (bmp.bits != 4) report.line("afficheur", "non, il ne prend que les BMP de 4 bits (convert prend celui-ci)");
        else if (auto viewer = formats::bmpBeyondLimits(bmp, kLimitesAfficheur)) refusal = viewer;
        else report.line("largeur droite", straightening(static_cast<int>(bmp.width)));
    }
    if (refusal) report.line("refusé", *refusal);
    return refusal;
}

}  // namespace reports
