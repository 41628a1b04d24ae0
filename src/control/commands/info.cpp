/*
 * Prints a report on each file given or, with `basic`, one loader for the sprite and mask pairs
 * they belong to. info() gives each file a fresh Headless and sends it to describeBitmap(),
 * describeSprite() or pairOf(), which return a refusal or nothing. Refusals and service failures
 * go to `errors` and set the status to 1 while the loop carries on. The loader is printed after
 * the loop, once the pairs are known.
 */
#include "control/commands/info.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "control/commands/basic_loader.h"
#include "control/commands/bsave.h"
#include "control/commands/file_names.h"
#include "control/commands/reading.h"
#include "images/affiche_bmp.h"
#include "runtime/failure.h"
#include "runtime/image_array.h"

namespace commands {
namespace {

// Zero stays singular, as in French: 0 mot, 1 mot, 2 mots.
std::string plural(long n, const std::string& word) { return std::to_string(n) + " " + word + (n > 1 ? "s" : ""); }

class Report {
public:
    Report(std::ostream& out) : out_(out) {}
    void line(const std::string& label, const std::string& value)
    {
        // Labels are UTF-8: pad by characters, not bytes.
        const auto characters = std::count_if(label.begin(), label.end(), [](char c) { return (c & 0xC0) != 0x80; });
        // `taille` has 6 characters and gets 13 spaces; `en-tête` is 8 bytes but 7 characters and
        // gets 12, so the colons line up. A label of 19 characters or more still gets one space.
        out_ << "  " << label << std::string(static_cast<std::size_t>(std::max<long>(1, 19 - characters)), ' ')
             << ": " << value << '\n';
    }

private:
    std::ostream& out_;
};

// What an uncompressed file holds after its pixel rows.
long bytesAfterRows(const formats::Bmp& bmp)
{
    if (bmp.compression != formats::compression::None) return 0;
    // For a file of 662 bytes with pixels from byte 118 and 512 bytes of rows, 32 are left over.
    // describeBitmap() shows the result only when it is above 0.
    return bmp.fileLength - bmp.pixelOffset - static_cast<long>(bmp.rows.size());
}

// The keys that straighten a picture of width `largeur` in the viewer.
std::string straightening(int largeur)
{
    // One press is counted for each pixel of difference, so if the straight width for 30 were 32,
    // the text would say flèche droite, 2 fois depuis 30.
    const int droite = LargeurDroite(largeur), presses = droite - largeur;
    if (presses == 0) return std::to_string(droite) + " (dans l'afficheur : droite dès l'affichage)";
    return std::to_string(droite) + " (dans l'afficheur : " + (presses > 0 ? "flèche droite " : "flèche gauche ") +
           std::to_string(std::abs(presses)) + " fois depuis " + std::to_string(largeur) + ")";
}

std::optional<std::string> describeBitmap(Programme& p, const std::filesystem::path& file, std::ostream& out)
{
    // Loaded without its pixels. The lines below depend on how far the reading got, so a refused
    // file still shows the fields read before the refusal.
    const formats::Bmp& bmp = loadBitmap(p, file, false);
    out << file.string() << " : BMP\n";
    Report report(out);
    if (bmp.infoSize != 0) report.line("en-tête", formats::bmpHeaderName(bmp.infoSize));
    if (bmp.headerRead) {
        report.line("taille", std::to_string(bmp.width) + "x" + std::to_string(bmp.rowCount()) +
                                  (bmp.topDown() ? " (lignes de haut en bas)" : ""));
        report.line("bits par pixel", std::to_string(bmp.bits));
        report.line("compression", formats::bmpCompressionName(bmp.compression));
        report.line("début des pixels", "octet " + std::to_string(bmp.pixelOffset));
    }
    if (bmp.coloursRead) report.line("couleurs", std::to_string(bmp.colours.size()));
    if (!bmp.refusal) {
        report.line("octets d'image", std::to_string(bmp.rows.size()));
        if (const long after = bytesAfterRows(bmp); after > 0)
            report.line("octets en trop", std::to_string(after) + " après les lignes (ni affichés ni convertis)");
        report.line("largeur droite", straightening(p.largeur));
    } else {
        report.line("refusé", *bmp.refusal);
    }
    return bmp.refusal;
}

std::string completeness(long words, long expected, bool oddByte)
{
    // With 258 words expected, 250 reports 8 missing words and 260 reports 2 extra ones.
    std::string text = words == expected ? "oui"
                       : words < expected ? "non : il manque " + plural(expected - words, "mot") +
                                                " (PUT les prend pour 0)"
                                          : "oui, suivi de " + plural(words - expected, "mot") + " en trop";
    return oddByte ? text + ", et un dernier octet isolé" : text;
}

std::optional<std::string> describeSprite(Programme& p, const std::filesystem::path& file, std::ostream& out)
{
    const SpriteFile found = loadSprite(p, file);
    out << file.string() << " : " << (isMaskFile(file) ? "masque" : "sprite") << '\n';
    Report report(out);
    // A BSAVE file of 523 bytes has 516 of data; the size shown next needs the 4 bytes of the
    // first two words.
    const long data = found.length - (found.bsave ? kBsaveHeaderBytes : 0);
    if (found.bsave) report.line("format", "BSAVE (en-tête de 7 octets, puis les mots)");
    if (data >= 4) report.line("taille", std::to_string(p.sprite.wordOr0(0)) + "x" + std::to_string(p.sprite.wordOr0(1)));
    report.line("octets", std::to_string(found.length) +
                              (found.bsave ? " (7 d'en-tête, puis " + std::to_string(data) + ")" : ""));
    if (found.refusal) {
        report.line("refusé", *found.refusal);
        return found.refusal;
    }
    const int width = p.sprite[0], height = p.sprite[1];
    const long expected = rt::imageArrayWords(width, height);
    report.line("mots", std::to_string(p.sprite.size()));
    report.line("complet", completeness(static_cast<long>(p.sprite.size()), expected, data % 2 == 1));
    // DIM takes the last index, not the count: 258 words give 0 TO 257.
    report.line("tableau", "DIM " + arrayStem(file) + (isMaskFile(file) ? kMaskSuffix : kSpriteSuffix) + "(0 TO " +
                               std::to_string(expected - 1) + ") AS INTEGER");
    return std::nullopt;
}

// A pair of the loader for the sprite or mask `file`; its refusal, or nothing.
std::optional<std::string> pairOf(Programme& p, const std::filesystem::path& file, SpritePair& pair)
{
    if (isBitmapFile(file)) return "c'est un BMP : --basic va avec les sprites et les masques (sprite12 convert)";
    const SpriteFile found = loadSprite(p, file);
    if (found.refusal) return found.refusal;
    const std::filesystem::path other = companion(file);
    // With an error code, exists() does not throw: a companion that cannot be examined counts as
    // absent. Only the companion's flag is set here, as `file` itself has just been read.
    std::error_code ignored;
    pair.sprite = isMaskFile(file) ? other : file;
    pair.mask = isMaskFile(file) ? file : other;
    (isMaskFile(file) ? pair.spriteExists : pair.maskExists) = std::filesystem::exists(other, ignored);
    pair.width = p.sprite[0], pair.height = p.sprite[1];
    pair.words = rt::imageArrayWords(pair.width, pair.height);
    pair.bsave = found.bsave;
    return std::nullopt;
}

}  // namespace

int info(const InfoOptions& options, const std::filesystem::path& base, std::ostream& out, std::ostream& errors)
{
    int status = 0;
    std::vector<SpritePair> pairs;
    std::set<std::string> paired;
    for (const auto& file : options.files) {
        Headless h(base);
        std::string failure;
        try {
            std::optional<std::string> refusal;
            if (options.basic) {
                SpritePair pair;
                refusal = pairOf(h.programme, file, pair);
                // Keyed by the sprite's path, so naming both a sprite and its own mask gives one
                // pair, not two.
                if (!refusal && paired.insert(sameFileKey(pair.sprite)).second) pairs.push_back(pair);
            } else {
                // Comparing addresses finds the first entry even when the same name is given
                // twice; the blank line goes between reports.
                if (&file != &options.files.front()) out << '\n';
                refusal = isBitmapFile(file) ? describeBitmap(h.programme, file, out) : describeSprite(h.programme, file, out);
            }
            if (refusal) failure = file.string() + " : " + *refusal;
        } catch (const rt::ServiceFailure& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            errors << "sprite12 info : " << failure << '\n';
            status = 1;
        }
    }
    // Refused files are not in `pairs`, so the loader still covers the others though the status is
    // 1.
    if (options.basic && !pairs.empty()) out << basicLoader(pairs);
    return status;
}

}  // namespace commands
