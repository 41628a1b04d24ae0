#include "basic/loader.h"

#include "basic/data_lines.h"
#include "basic/dos_names.h"
#include "basic/dos_text.h"
#include "basic/identifiers.h"
#include "basic/slice_lines.h"
#include "sheets/picture_frames.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace basic {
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

const char* const kBloadSub =
    "SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n"
    "    ' BLOAD à l'adresse du tableau : l'en-tête du fichier en donne la longueur\n"
    "    DEF SEG = VARSEG(tableau(0))\n"
    "    BLOAD fichier$, VARPTR(tableau(0))\n"
    "    DEF SEG\n"
    "END SUB\n";

const char* const kDrawDeclaration =
    "SUB AfficheSprite (x AS INTEGER, y AS INTEGER, sprite() AS INTEGER, masque() AS INTEGER, debut AS INTEGER)";

// One array given twice is the same element at the same address.
const char* const kDrawBody =
    "    ' En (x, y), l'image qui commence à l'élément debut du sprite (0, ou k fois\n"
    "    ' ses entiers pour l'image k d'une planche) : le masque avec AND, puis le\n"
    "    ' sprite avec OR ; un sprite sans masque, donné pour son propre masque, avec PSET\n"
    "    IF VARSEG(sprite(debut)) = VARSEG(masque(debut)) AND VARPTR(sprite(debut)) = VARPTR(masque(debut)) THEN\n"
    "        PUT (x, y), sprite(debut), PSET\n"
    "    ELSE\n"
    "        PUT (x, y), masque(debut), AND\n"
    "        PUT (x, y), sprite(debut), OR\n"
    "    END IF\n"
    "END SUB\n";

}  // namespace

FrameTimes timesOf(const std::filesystem::path& picture, const sheets::PictureFrames& frames)
{
    FrameTimes times{picture, frames.durationsMs, frames.timed, frames.tags, {}, frames.slices, {}, frames.count};
    times.canvasWidth = static_cast<int>(frames.canvasWidth), times.canvasHeight = static_cast<int>(frames.canvasHeight);
    if (const auto visible = sheets::visiblePart(frames)) {
        times.trimX = static_cast<int>(visible->x), times.trimY = static_cast<int>(visible->y);
        times.trimWidth = static_cast<int>(visible->width), times.trimHeight = static_cast<int>(visible->height);
    }
    return times;
}

std::string dosName(const std::filesystem::path& file)
{
    std::string name = file.is_absolute() ? file.filename().string() : file.generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

namespace {

std::string quoted(const std::filesystem::path& file) { return "\"" + dosName(file) + "\""; }

// The loader's own words as its letters want them; names are not its words.
class Words {
public:
    explicit Words(Letters letters) : letters_(letters) {}
    Letters letters() const { return letters_; }
    std::string operator()(std::string_view text) const
    {
        return letters_ == Letters::accented ? std::string(text) : withoutAccents(text);
    }

private:
    Letters letters_;
};

// QuickBASIC's TIMER moves on 18.2 times a second.
constexpr double kTimerTicksPerSecond = 18.2;

const char* directionText(formats::Tag::Direction direction)
{
    switch (direction) {
    case formats::Tag::Direction::forward: return "en avant";
    case formats::Tag::Direction::reverse: return "à rebours";
    case formats::Tag::Direction::pingPong: return "aller-retour";
    case formats::Tag::Direction::pingPongReverse: return "retour-aller";
    }
    return "";
}

// The lines of a pair's frames, from the picture they came from: where the
// frames trimmed by convert --trim go, the CONST lines of the tags, and the
// DATA lines of the durations.
void frameLines(std::ostream& out, const SpritePair& pair, const Words& words)
{
    const FrameTimes& times = pair.times;
    const bool own = !times.picture.empty() && times.pictureFrames == pair.frames;
    if (!times.picture.empty() && !own)
        out << "' " << dosName(times.picture) << " a " << times.pictureFrames << " images et " << dosName(pair.sprite)
            << " " << pair.frames << words(" : ni ses étiquettes ni ses durées ne vont au sprite\n");
    const bool trimmed = own && pair.width == times.trimWidth && pair.height == times.trimHeight &&
                         (pair.width != times.canvasWidth || pair.height != times.canvasHeight);
    if (trimmed) {
        const std::string dx = pair.stem + kOffsetXSuffix, dy = pair.stem + kOffsetYSuffix;
        out << words("' Rogné par convert --trim : à poser en (x + ") << dx << ", y + " << dy << ") pour le canevas de "
            << times.canvasWidth << "x" << times.canvasHeight << " en (x, y)\n";
        out << "CONST " << dx << " = " << times.trimX << ", " << dy << " = " << times.trimY << '\n';
    }
    if (own) out << sliceLines(times, pair.frames, trimmed, words.letters());
    if (pair.frames < 2) return;
    if (own && !times.tags.empty()) {
        out << words("' Les étiquettes de ") << dosName(times.picture) << words(" : leur première et leur dernière image\n");
        for (std::size_t i = 0; i < times.tags.size() && i < times.tagStems.size(); ++i) {
            const formats::Tag& tag = times.tags[i];
            const std::string& name = times.tagStems[i];
            out << "CONST " << name << kFirstSuffix << " = " << tag.first << ", " << name << kLastSuffix << " = "
                << tag.last << " ' " << words(directionText(tag.direction)) << '\n';
        }
    }
    std::vector<int> durations(static_cast<std::size_t>(pair.frames), sheets::kDefaultDelayMs);
    if (own && times.given) durations = times.durationsMs;
    const std::string ticks = pair.stem + kTicksSuffix, ms = pair.stem + kMsSuffix, label = pair.stem + kDurationsSuffix;
    const std::string lastFrame = std::to_string(pair.frames - 1);
    out << words("' La durée de chaque image")
        << (own && times.given ? " (" + dosName(times.picture) + ")" : " (" + std::to_string(sheets::kDefaultDelayMs) + words(" ms, à changer)"))
        << " : en tops de TIMER (18,2 par seconde), puis en ms\n";
    out << "DIM " << ticks << "(0 TO " << lastFrame << ") AS INTEGER, " << ms << "(0 TO " << lastFrame << ") AS INTEGER\n";
    out << "RESTORE " << label << '\n';
    out << "FOR i% = 0 TO " << lastFrame << ": READ " << ticks << "(i%): NEXT i%\n";
    out << "FOR i% = 0 TO " << lastFrame << ": READ " << ms << "(i%): NEXT i%\n";
    out << label << ":\n";
    std::vector<std::string> tickValues, msValues;
    for (const int d : durations) {
        tickValues.push_back(std::to_string(std::max(1L, std::lround(d * kTimerTicksPerSecond / 1000.0))));
        msValues.push_back(std::to_string(d));
    }
    out << dataRows(tickValues) << dataRows(msValues);
}

// A pair's lines: its arrays, their loads, and its drawing at (x, y), by PUT
// and by AfficheSprite; a sprite whose mask is not there yet is drawn with PSET.
void pairLines(std::ostream& out, const SpritePair& pair, const Words& words)
{
    const bool masked = pair.maskExists;
    const std::string sprite = pair.stem + kSpriteSuffix, mask = masked ? pair.stem + kMaskSuffix : sprite;
    const std::string load = pair.bsave ? "ChargeBsave " : "ChargeSprite ";
    const long last = pair.frames * pair.words - 1;
    const std::string frame = pair.frames == 1 ? "0" : "k * " + std::to_string(pair.words);

    out << "\n' " << dosName(pair.sprite);
    if (masked) out << " et " << dosName(pair.mask);
    out << " : " << pair.width << "x" << pair.height;
    if (pair.frames > 1) out << ", " << pair.frames << " images de " << pair.words << " entiers";
    out << ", " << pair.frames * pair.words << (masked ? " entiers chacun\n" : " entiers\n");
    for (const auto* file : {&pair.sprite, &pair.mask})
        if (dosNameFault(file->filename().string()))
            out << "' Attention : " << dosName(*file) << " n'est pas un nom DOS (8.3)\n";
    if (!masked)
        out << "' " << dosName(pair.mask) << " n'existe pas encore (sprite12 convert --mask) : sans masque, le sprite"
            << " couvre le fond de tout son rectangle (PSET)\n";
    if (!pair.spriteExists) out << "' " << dosName(pair.sprite) << " n'existe pas encore : sprite12 convert\n";
    out << arrayTooLarge(last + 1);
    out << "DIM " << sprite << "(0 TO " << last << ") AS INTEGER\n";
    if (masked) out << "DIM " << mask << "(0 TO " << last << ") AS INTEGER\n";
    out << load << quoted(pair.sprite) << ", " << sprite << "()\n";
    if (masked) out << load << quoted(pair.mask) << ", " << mask << "()\n";
    out << "' " << (pair.frames == 1 ? "En" : words("L'image k (de 0 à ") + std::to_string(pair.frames - 1) + ") en")
        << " (x, y) : " << (masked ? "le masque avec AND, puis le sprite avec OR\n" : "le sprite avec PSET\n");
    if (masked) out << "PUT (x, y), " << mask << "(" << frame << "), AND\n";
    out << "PUT (x, y), " << sprite << "(" << frame << "), " << (masked ? "OR\n" : "PSET\n");
    out << "' Ou par la SUB AfficheSprite" << (masked ? "" : ", le sprite pour masque") << " (x% et y% : des entiers)\n";
    out << "AfficheSprite x%, y%, " << sprite << "(), " << mask << "(), " << frame << '\n';
    frameLines(out, pair, words);
}

// "A", "A et B", "A, B et C"... as comment lines of 80 characters at most
// where the names allow, each line broken between two names.
std::string namesLines(const std::string& before, const std::vector<std::string>& names, const std::string& after)
{
    std::vector<std::string> pieces{before};
    for (std::size_t i = 0; i < names.size(); ++i)
        pieces.push_back((i == 0 ? "" : i + 1 == names.size() ? "et " : "") + names[i] + (i + 2 < names.size() ? "," : ""));
    pieces.back() += after;
    std::string lines = "'", line;
    constexpr std::size_t kWidth = 80;
    for (const std::string& piece : pieces) {
        if (!line.empty() && 2 + line.size() + 1 + piece.size() > kWidth) lines += " " + line + "\n'", line.clear();
        line += (line.empty() ? "" : " ") + piece;
    }
    return lines + " " + line + '\n';
}

// The PALETTE lines of each palette, under the names of the pictures it
// colours: a program sets a palette once for all its sprites.
void paletteLines(std::ostream& out, const std::vector<PictureColours>& pictures, const Words& words)
{
    std::vector<const PictureColours*> done;
    for (const PictureColours& picture : pictures) {
        const auto same = [&](const PictureColours* other) { return other->registers == picture.registers; };
        if (std::any_of(done.begin(), done.end(), same)) continue;
        done.push_back(&picture);
        std::vector<std::string> names;
        for (const PictureColours& sharing : pictures)
            if (sharing.registers == picture.registers &&
                std::find(names.begin(), names.end(), dosName(sharing.picture)) == names.end())
                names.push_back(dosName(sharing.picture));
        out << '\n' << namesLines("Les couleurs de", names, words(", après SCREEN 12"));
        for (int i = 0; i < 16; ++i) {
            const rt::Rgb6 c = picture.registers[i];
            out << "PALETTE " << i << ", " << paletteCode(c) << " ' rouge " << int{c.r} << ", vert " << int{c.g}
                << ", bleu " << int{c.b} << '\n';
        }
    }
}

}  // namespace

long paletteCode(rt::Rgb6 colour) { return 65536L * colour.b + 256L * colour.g + colour.r; }

std::string basicLoader(const std::vector<PictureColours>& pictures, const std::vector<SpritePair>& pairs, Letters letters)
{
    const Words words(letters);
    const bool anyGet = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return !s.bsave; });
    const bool anyBload = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return s.bsave; });
    std::ostringstream out;
    out << "' Sprites et masques pour PUT transparent en SCREEN 12 (sprite12 info --basic)\n";
    if (anyGet) out << "DECLARE SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n";
    if (anyBload) out << "DECLARE SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n";
    if (!pairs.empty()) out << "DECLARE " << kDrawDeclaration << '\n';
    paletteLines(out, pictures, words);
    for (const SpritePair& pair : pairs) pairLines(out, pair, words);
    if (anyGet) out << '\n' << kGetSub;
    if (anyBload) out << '\n' << words(kBloadSub);
    if (!pairs.empty()) out << '\n' << kDrawDeclaration << '\n' << words(kDrawBody);
    return out.str();
}

}  // namespace basic
