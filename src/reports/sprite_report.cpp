/*
 * Prints info's lines for a sprite or mask file and hands back the reason for a refusal, if there
 * is one. The facts come from the words already read: sheetLayout cuts them into frames and counts
 * what is missing or left over, and arrayOf turns the frames into the array to DIM. A refused file
 * gets the first lines only, since its layout is worked out after the refusal check.
 */
#include "reports/sprite_report.h"

#include "basic/bsave.h"
#include "basic/identifiers.h"
#include "reports/report.h"
#include "sheets/sheet_layout.h"

namespace reports {
namespace {

std::string completeness(const sheets::SheetLayout& layout, bool oddByte)
{
    const long extra = layout.extraWords;
    std::string text = extra == 0  ? "oui"
                       : extra < 0 ? "non : il manque " + plural(-extra, "mot") + " (PUT les prend pour 0)"
                                   : "oui, suivi de " + plural(extra, "mot") + " en trop";
    return oddByte ? text + ", et un dernier octet isolé" : text;
}

}  // namespace

std::optional<std::string> describeSprite(const std::filesystem::path& file, const sheets::SpriteFile& read,
                                          std::ostream& out)
{
    const bool mask = sheets::isMaskFile(file);
    out << file.string() << " : " << (mask ? "masque" : "sprite") << '\n';
    Report report(out);
    // Measured without the BSAVE header, whose 7 bytes would upset the parity test for a lone last
    // byte: 107 bytes with a header hold 100 of data, an even count.
    const long data = read.length - (read.bsave ? basic::kBsaveHeaderBytes : 0);
    if (read.bsave) report.line("format", "BSAVE (en-tête de 7 octets, puis les mots)");
    // The two size words take 4 bytes. This comes before the refusal, so a refused file that has
    // them still shows its size.
    if (data >= 4) report.line("taille", std::to_string(read.words.wordOr0(0)) + "x" + std::to_string(read.words.wordOr0(1)));
    report.line("octets", std::to_string(read.length) +
                              (read.bsave ? " (7 d'en-tête, puis " + std::to_string(data) + ")" : ""));
    if (read.refusal) {
        report.line("refusé", *read.refusal);
        return read.refusal;
    }
    const sheets::SheetLayout layout = sheets::sheetLayout(read.words);
    report.line("mots", std::to_string(read.words.size()));
    if (layout.frames > 1)
        report.line("images", std::to_string(layout.frames) + " tableaux complets de " +
                                  std::to_string(layout.frameWords) + " mots : l'image k à partir de l'élément k * " +
                                  std::to_string(layout.frameWords));
    report.line("complet", completeness(layout, data % 2 == 1));
    const ArrayUse use = arrayOf(file, read);
    // Elements count from 0, so 200 words give 0 TO 199.
    report.line("tableau", "DIM " + use.array + "(0 TO " + std::to_string(use.words - 1) + ") AS INTEGER");
    return std::nullopt;
}

ArrayUse arrayOf(const std::filesystem::path& file, const sheets::SpriteFile& read)
{
    const sheets::SheetLayout layout = sheets::sheetLayout(read.words);
    return {file.string(), basic::arrayOf(basic::BasicNames().pairStem(file), sheets::isMaskFile(file)),
            layout.frames * layout.frameWords};
}

}  // namespace reports
