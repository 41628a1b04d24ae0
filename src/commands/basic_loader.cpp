/*
 * Builds, as one string, QuickBASIC source that sets the palette, loads sprite and mask files into
 * integer arrays and draws them with PUT. basicLoader goes through the pictures, then the pairs,
 * and ends with the loading SUBs that some pair calls. Each pair's arrays are named from arrayStem
 * plus a number on a clash, and its files are written through dosName. Nothing is read from disk
 * here: sizes, frame counts and whether a file exists come in with the pair.
 */
#include "commands/basic_loader.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace commands {
namespace {

const char* const kGetSub =
    "SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n"
    "    ' Les mots du fichier, octet de poids faible d'abord, comme GET les a rendus\n"
    "    DIM f AS INTEGER, i AS INTEGER, dernier AS INTEGER\n"
    "    f = FREEFILE\n"
    "    OPEN fichier$ FOR BINARY AS #f\n"
    "    dernier = LOF(f) \\ 2 - 1\n"
    "    IF dernier > UBOUND(tableau) THEN dernier = UBOUND(tableau)\n"
    "    FOR i = 0 TO dernier\n"
    "        GET #f, , tableau(i)\n"
    "    NEXT i\n"
    "    CLOSE #f\n"
    "END SUB\n";

// The offset given to BLOAD replaces the one in the file's header, and the bare DEF SEG restores
// BASIC's own segment. BLOAD does not look at the array's bounds, so the DIM must cover the whole
// file.
const char* const kBloadSub =
    "SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n"
    "    ' BLOAD a l'adresse du tableau : l'en-tete du fichier en donne la longueur\n"
    "    DEF SEG = VARSEG(tableau(0))\n"
    "    BLOAD fichier$, VARPTR(tableau(0))\n"
    "    DEF SEG\n"
    "END SUB\n";

}  // namespace

std::string arrayStem(const std::filesystem::path& file)
{
    std::string name;
    // "balle-2.bmp" becomes "Balle2": other characters drop out, and the first one kept is the
    // capital.
    for (unsigned char c : file.stem().string())
        if (std::isalnum(c) && c < 128) name += static_cast<char>(name.empty() ? std::toupper(c) : std::tolower(c));
    // A BASIC name starts with a letter, and FN is reserved for DEF FN functions: "2balles"
    // becomes "S2balles", "fnord" becomes "SFnord", and a name with nothing left is "S".
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        (name.size() >= 2 && (name[0] == 'F') && (name[1] == 'n')))
        name = "S" + name;
    return name.substr(0, 36);  // room for a suffix within QuickBASIC's 40 characters
}

std::string dosName(const std::filesystem::path& file)
{
    std::string name = file.is_absolute() ? file.filename().string() : file.generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

namespace {

bool dos83(const std::filesystem::path& file)
{
    const std::string stem = file.stem().string(), extension = file.extension().string();
    const auto plain = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](unsigned char c) { return c > ' ' && c < 128 && c != '.'; });
    };
    // The extension counts its dot, hence 4, and substr(1) would throw on an empty one. "a.b.spr"
    // fails through the dot left in its stem; folders are not looked at.
    return !stem.empty() && stem.size() <= 8 && extension.size() <= 4 && plain(stem) &&
           plain(extension.empty() ? "" : extension.substr(1));
}

std::string quoted(const std::filesystem::path& file) { return "\"" + dosName(file) + "\""; }

}  // namespace

// Red is in the low byte, blue in the high one: white (63, 63, 63) gives 4128768 + 16128 + 63 =
// 4144959.
long paletteCode(rt::Rgb6 colour) { return 65536L * colour.b + 256L * colour.g + colour.r; }

std::string basicLoader(const std::vector<PictureColours>& pictures, const std::vector<SpritePair>& pairs)
{
    const bool anyGet = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return !s.bsave; });
    const bool anyBload = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return s.bsave; });
    std::ostringstream out;
    out << "' Sprites et masques pour PUT transparent en SCREEN 12 (sprite12 info --basic)\n";
    if (anyGet) out << "DECLARE SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n";
    if (anyBload) out << "DECLARE SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n";
    for (const PictureColours& picture : pictures) {
        out << "\n' Les couleurs de " << dosName(picture.picture) << ", apres SCREEN 12\n";
        for (int i = 0; i < 16; ++i) {
            const rt::Rgb6 c = picture.registers[i];
            out << "PALETTE " << i << ", " << paletteCode(c) << " ' rouge " << int{c.r} << ", vert " << int{c.g}
                << ", bleu " << int{c.b} << '\n';
        }
    }

    std::set<std::string> names;
    for (const SpritePair& pair : pairs) {
        std::string stem = arrayStem(pair.sprite);
        // Sprites of the same name from different folders get Balle, Balle2, Balle3.
        for (int n = 2; names.count(stem); ++n) stem = arrayStem(pair.sprite) + std::to_string(n);
        names.insert(stem);
        const std::string sprite = stem + kSpriteSuffix, mask = stem + kMaskSuffix;
        const std::string load = pair.bsave ? "ChargeBsave " : "ChargeSprite ";
        // The upper bound of the DIM, not a count: 4 frames of 258 words are 1032 integers, 0 TO
        // 1031, and frame k starts at k * 258.
        const long last = pair.frames * pair.words - 1;

        out << "\n' " << dosName(pair.sprite) << " et " << dosName(pair.mask) << " : " << pair.width << "x"
            << pair.height;
        if (pair.frames > 1) out << ", " << pair.frames << " images de " << pair.words << " entiers";
        out << ", " << pair.frames * pair.words << " entiers chacun\n";
        for (const auto* file : {&pair.sprite, &pair.mask})
            if (!dos83(*file)) out << "' Attention : " << dosName(*file) << " n'est pas un nom DOS (8.3)\n";
        if (!pair.maskExists) out << "' " << dosName(pair.mask) << " n'existe pas encore : sprite12 convert --mask\n";
        if (!pair.spriteExists) out << "' " << dosName(pair.sprite) << " n'existe pas encore : sprite12 convert\n";
        out << "DIM " << sprite << "(0 TO " << last << ") AS INTEGER\n";
        out << "DIM " << mask << "(0 TO " << last << ") AS INTEGER\n";
        out << load << quoted(pair.sprite) << ", " << sprite << "()\n";
        out << load << quoted(pair.mask) << ", " << mask << "()\n";
        if (pair.frames == 1) {
            out << "' En (x, y) : le masque avec AND, puis le sprite avec OR\n";
            // The mask has to go first: its AND blackens the shape, which the sprite's OR then
            // fills. The other way round, the AND would wipe out the sprite just drawn.
            out << "PUT (x, y), " << mask << "(0), AND\n";
            out << "PUT (x, y), " << sprite << "(0), OR\n";
        } else {
            out << "' L'image k (de 0 a " << pair.frames - 1 << ") en (x, y) : le masque avec AND, puis le sprite avec OR\n";
            out << "PUT (x, y), " << mask << "(k * " << pair.words << "), AND\n";
            out << "PUT (x, y), " << sprite << "(k * " << pair.words << "), OR\n";
        }
    }
    if (anyGet) out << '\n' << kGetSub;
    if (anyBload) out << '\n' << kBloadSub;
    return out.str();
}

}  // namespace commands
