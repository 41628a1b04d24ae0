/*
 * Writes a QuickBASIC program for SCREEN 12 that sets palettes, loads sprite and mask arrays and
 * draws them. basicLoader fixes the order: declarations, the screen mode, palettes, each pair with
 * its frame data, the tables of sheets cut in parts, and last the SUBs that the earlier lines
 * call. Everything goes to one stream, and a Words object carries the choice of accents to the
 * helpers, which pass fixed French text through it and keep file names out of it. timesOf
 * prepares, from a picture's frames, the timing and trimming data that frameLines later checks
 * against the pair.
 */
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

// OPEN FOR BINARY makes a missing file, empty: FOR INPUT first, which stops
// the program with "File not found" and makes nothing. LOF and the count of
// words are LONG, past the 32,767 bytes of an INTEGER.
const char* const kGetSub =
    "SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n"
    "    ' Les mots du fichier, octet de poids faible d'abord, comme GET les a rendus ;\n"
    "    ' un fichier absent arrête le programme (File not found) sans être créé\n"
    "    DIM f AS INTEGER, i AS LONG, dernier AS LONG, octets AS LONG, place AS LONG\n"
    "    f = FREEFILE\n"
    "    OPEN fichier$ FOR INPUT AS #f\n"
    "    CLOSE #f\n"
    "    OPEN fichier$ FOR BINARY AS #f\n"
    "    octets = LOF(f)\n"
    "    place = 2& * UBOUND(tableau) + 2\n"
    "    IF octets < 4 OR octets > place THEN\n"
    "        CLOSE #f\n"
    "        SCREEN 0\n"
    "        PRINT \"ChargeSprite : \"; fichier$; \" a\"; octets; \"octets, il en faut de 4 à\"; place\n"
    "        END\n"
    "    END IF\n"
    "    dernier = octets \\ 2 - 1\n"
    "    FOR i = 0 TO dernier\n"
    "        GET #f, , tableau(i)\n"
    "    NEXT i\n"
    "    CLOSE #f\n"
    "END SUB\n";

// BLOAD is given no length: it copies as many bytes as the header says, so the array must already
// be DIMmed for the whole image. DEF SEG with no value at the end gives back QuickBASIC's own data
// segment, on which later PEEK or POKE lines of the program may count.
const char* const kBloadSub =
    "SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n"
    "    ' BLOAD à l'adresse du tableau : l'en-tête du fichier en donne la longueur\n"
    "    DEF SEG = VARSEG(tableau(0))\n"
    "    BLOAD fichier$, VARPTR(tableau(0))\n"
    "    DEF SEG\n"
    "END SUB\n";

// Serves twice, after DECLARE and as the head of the SUB, so the two cannot differ. In the body,
// bounds are tested as x <= 640 - l since x + l could overflow an INTEGER. At the edge, x = -3
// with l = 16 draws px from 3 to 15, and x = 630 draws 0 to 9. A bit in an odd byte is in the high
// half of its element, hence bit * 256, up to 32768: that is why bit is a LONG.
const char* const kDrawDeclaration =
    "SUB AfficheSprite (x AS INTEGER, y AS INTEGER, sprite() AS INTEGER, masque() AS INTEGER, debut AS INTEGER)";

// One array given twice is the same element at the same address. PUT stops
// the program ("Illegal function call") for an image that does not fit on the
// screen: there the visible pixels go one by one, each read from the planes of
// both arrays and put over the screen's own as the two PUTs would.
const char* const kDrawBody =
    "    ' En (x, y), l'image qui commence à l'élément debut du sprite (0, ou k fois\n"
    "    ' ses entiers pour l'image k d'une planche) : le masque avec AND, puis le\n"
    "    ' sprite avec OR ; un sprite sans masque, donné pour son propre masque, avec PSET\n"
    "    DIM seul AS INTEGER, l AS INTEGER, h AS INTEGER, octets AS INTEGER\n"
    "    DIM px AS INTEGER, py AS INTEGER, x0 AS INTEGER, x1 AS INTEGER, y0 AS INTEGER, y1 AS INTEGER\n"
    "    DIM p AS INTEGER, plan AS INTEGER, s AS INTEGER, m AS INTEGER, c AS INTEGER\n"
    "    DIM o AS LONG, bit AS LONG\n"
    "    seul = VARSEG(sprite(debut)) = VARSEG(masque(debut)) AND VARPTR(sprite(debut)) = VARPTR(masque(debut))\n"
    "    l = sprite(debut): h = sprite(debut + 1)\n"
    "    IF x >= 0 AND y >= 0 AND x <= 640 - l AND y <= 480 - h THEN\n"
    "        IF seul THEN\n"
    "            PUT (x, y), sprite(debut), PSET\n"
    "        ELSE\n"
    "            PUT (x, y), masque(debut), AND\n"
    "            PUT (x, y), sprite(debut), OR\n"
    "        END IF\n"
    "        EXIT SUB\n"
    "    END IF\n"
    "    ' Au bord de l'écran, que PUT refuse : les seuls points visibles, un à un\n"
    "    octets = (l + 7) \\ 8\n"
    "    x0 = 0: IF x < 0 THEN x0 = -x\n"
    "    x1 = l - 1: IF x > 640 - l THEN x1 = 639 - x\n"
    "    y0 = 0: IF y < 0 THEN y0 = -y\n"
    "    y1 = h - 1: IF y > 480 - h THEN y1 = 479 - y\n"
    "    FOR py = y0 TO y1\n"
    "        FOR px = x0 TO x1\n"
    "            s = 0: m = 0: plan = 1\n"
    "            FOR p = 0 TO 3\n"
    "                ' L'octet du point dans le plan p de sa ligne, après les 4 de l'en-tête\n"
    "                o = 4 + (4& * py + p) * octets + px \\ 8\n"
    "                bit = 2 ^ (7 - px MOD 8)\n"
    "                IF o MOD 2 = 1 THEN bit = bit * 256\n"
    "                IF (sprite(debut + o \\ 2) AND bit) <> 0 THEN s = s + plan\n"
    "                IF (masque(debut + o \\ 2) AND bit) <> 0 THEN m = m + plan\n"
    "                plan = plan * 2\n"
    "            NEXT p\n"
    "            IF seul THEN c = s ELSE c = (POINT(x + px, y + py) AND m) OR s\n"
    "            PSET (x + px, y + py), c\n"
    "        NEXT px\n"
    "    NEXT py\n"
    "END SUB\n";

}  // namespace

// The stems of tags are not set here, and frameLines writes no CONST for a tag without one, so
// they must be filled in before the listing is made.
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

// An absolute path belongs to the host, so only its file name stays: /art/hero.spr gives hero.spr,
// while the relative art/hero.spr gives art\hero.spr.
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
    // Tags and durations are numbered by the picture's frames, so they count only when the pair
    // has as many. A picture of 8 frames beside a sprite of 6 gets the comment below and default
    // durations; an empty path gets the default durations alone.
    const bool own = !times.picture.empty() && times.pictureFrames == pair.frames;
    if (!times.picture.empty() && !own)
        out << "' " << dosName(times.picture) << " a " << times.pictureFrames << " images et " << dosName(pair.sprite)
            << " " << pair.frames << words(" : ni ses étiquettes ni ses durées ne vont au sprite\n");
    // A pair is taken as trimmed when it has exactly the size of the visible part and that is not
    // the whole canvas. For a 32x32 canvas with 20x28 visible at (6, 4), a 20x28 pair gets Dx = 6
    // and Dy = 4; a 32x32 pair gets no offsets.
    const bool trimmed = own && pair.width == times.trimWidth && pair.height == times.trimHeight &&
                         (pair.width != times.canvasWidth || pair.height != times.canvasHeight);
    if (trimmed) {
        const std::string dx = pair.stem + kOffsetXSuffix, dy = pair.stem + kOffsetYSuffix;
        out << words("' Rogné par convert --trim : à poser en (x + ") << dx << ", y + " << dy << ") pour le canevas de "
            << times.canvasWidth << "x" << times.canvasHeight << " en (x, y)\n";
        out << "CONST " << dx << " = " << times.trimX << ", " << dy << " = " << times.trimY << '\n';
    }
    if (own) out << sliceLines(times, pair.frames, trimmed, words.letters());
    // Offsets and slices above also suit a single image; tags and durations need at least two.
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
    // The READ loops count pair.frames while the DATA come from this vector, so durationsMs must
    // hold one value per frame: with too few, READ would go on into the next DATA or run out.
    std::vector<int> durations(static_cast<std::size_t>(pair.frames), sheets::kDefaultDelayMs);
    if (own && times.given) durations = times.durationsMs;
    const std::string ticks = pair.stem + kTicksSuffix, ms = pair.stem + kMsSuffix, label = pair.stem + kDurationsSuffix;
    const std::string lastFrame = std::to_string(pair.frames - 1);
    out << words("' La durée de chaque image")
        << (own && times.given ? " (" + dosName(times.picture) + ")" : " (" + std::to_string(sheets::kDefaultDelayMs) + words(" ms, à changer)"))
        << " : en tops de TIMER (18,2 par seconde), puis en ms\n";
    out << "DIM " << ticks << "(0 TO " << lastFrame << ") AS INTEGER, " << ms << "(0 TO " << lastFrame << ") AS INTEGER\n";
    out << "RESTORE " << label << '\n';
    // READ moves through DATA in order, so all ticks come before all milliseconds, here and in the
    // dataRows calls at the end; swapping one means swapping the other.
    out << "FOR i% = 0 TO " << lastFrame << ": READ " << ticks << "(i%): NEXT i%\n";
    out << "FOR i% = 0 TO " << lastFrame << ": READ " << ms << "(i%): NEXT i%\n";
    out << label << ":\n";
    std::vector<std::string> tickValues, msValues;
    for (const int d : durations) {
        // 100 ms is 1.82 ticks and rounds to 2; 10 ms is 0.182 and would round to 0, so it is
        // raised to 1: no frame lasts zero ticks.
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
    // Without a mask the sprite's array stands in for it in the calls. AfficheSprite then finds
    // both arguments at the same address and uses PSET instead of AND and OR.
    const std::string sprite = pair.stem + kSpriteSuffix, mask = masked ? pair.stem + kMaskSuffix : sprite;
    const std::string load = pair.bsave ? "ChargeBsave " : "ChargeSprite ";
    // pair.words counts one image. Four images of 100 integers give an array 0 TO 399, with image
    // k starting at element k * 100.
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
        << words(" (x, y), tout entière sur l'écran : ")
        << (masked ? "le masque avec AND, puis le sprite avec OR\n" : "le sprite avec PSET\n");
    // The PUT lines are comments because k, x and y belong to the reader's program; the one live
    // drawing call is the AfficheSprite at (0, 0) below. The mask has to go first: AND clears the
    // sprite's place, OR then fills it.
    if (masked) out << "' PUT (x, y), " << mask << "(" << frame << "), AND\n";
    out << "' PUT (x, y), " << sprite << "(" << frame << "), " << (masked ? "OR\n" : "PSET\n");
    out << "' Ou par la SUB AfficheSprite" << (masked ? "" : ", le sprite pour masque")
        << words(", même au bord de l'écran (x% et y% : des entiers) :\n");
    out << "' AfficheSprite x%, y%, " << sprite << "(), " << mask << "(), " << frame << '\n';
    out << "' " << (pair.frames == 1 ? "Ici" : "Ici l'image 0") << " en (0, 0) :\n";
    out << "AfficheSprite 0, 0, " << sprite << "(), " << mask << "(), 0\n";
    frameLines(out, pair, words);
}

// For a sheet convert cut in parts, each frame's part and its first element
// there, read from DATA, and the lines that draw frame k wherever it lives.
void partLines(std::ostream& out, const SpritePair& pair, const Words& words)
{
    const std::string part = pair.stem + kPartSuffix, start = pair.stem + kStartSuffix, label = pair.stem + kPartsSuffix;
    // partStems must name at least one part, since the text below subtracts 1 from its unsigned
    // size; basicLoader calls this only for two or more, and partTable leaves it to its caller.
    int frames = 0;
    for (const int held : pair.partFrames) frames += held;
    const std::string lastFrame = std::to_string(frames - 1);
    out << "\n' " << dosName(pair.sprite) << " et ses " << pair.partStems.size() - 1
        << words(" autres parties (convert) : ") << frames << words(" images ; l'image k est dans la partie ") << part
        << words("(k), à partir de l'élément ") << start << "(k) de ses tableaux\n";
    out << "DIM " << part << "(0 TO " << lastFrame << ") AS INTEGER, " << start << "(0 TO " << lastFrame << ") AS INTEGER\n";
    out << "RESTORE " << label << '\n';
    out << "FOR i% = 0 TO " << lastFrame << ": READ " << part << "(i%), " << start << "(i%): NEXT i%\n";
    out << words("' L'image k (de 0 à ") << lastFrame << ") en (x%, y%) :\n";
    out << "' SELECT CASE " << part << "(k)\n";
    // CASE i must match the part numbers written to DATA below, so partStems and partFrames follow
    // the same order. The maskExists of this one pair decides for all the parts.
    for (std::size_t i = 0; i < pair.partStems.size(); ++i) {
        const std::string sprite = pair.partStems[i] + kSpriteSuffix;
        const std::string mask = pair.maskExists ? pair.partStems[i] + kMaskSuffix : sprite;
        out << "'     CASE " << i << ": AfficheSprite x%, y%, " << sprite << "(), " << mask << "(), " << start << "(k)\n";
    }
    out << "' END SELECT\n";
    out << label << ":\n";
    std::vector<std::string> values;
    // Each frame gives two values, its part and its first element, in the order READ takes them.
    // With partFrames 3 and 2 and 100 words an image, the values are 0,0,0,100,0,200,1,0,1,100, so
    // frame 3 is at element 0 of part 1.
    for (std::size_t i = 0; i < pair.partFrames.size(); ++i)
        for (int k = 0; k < pair.partFrames[i]; ++k) {
            values.push_back(std::to_string(i));
            values.push_back(std::to_string(k * pair.words));
        }
    out << dataRows(values);
}

// "A", "A et B", "A, B et C"... as comment lines of 80 characters at most
// where the names allow, each line broken between two names.
std::string namesLines(const std::string& before, const std::vector<std::string>& names, const std::string& after)
{
    std::vector<std::string> pieces{before};
    // The conjunction and the commas are part of the pieces, so a line break never parts them from
    // their name: three names give "A,", "B" and "et C", a single one has neither.
    for (std::size_t i = 0; i < names.size(); ++i)
        pieces.push_back((i == 0 ? "" : i + 1 == names.size() ? "et " : "") + names[i] + (i + 2 < names.size() ? "," : ""));
    pieces.back() += after;
    std::string lines = "'", line;
    constexpr std::size_t kWidth = 80;
    for (const std::string& piece : pieces) {
        // 2 is the apostrophe and its space, 1 the space before the piece. A piece too long for
        // any line gets one of its own, since an empty line is never broken.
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
        // Pictures sharing this palette cannot lie before the current one, or done would have
        // caught it, so the names start with the current picture. A name appears once even if two
        // paths shorten to the same one through dosName.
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

std::string partTable(const SpritePair& first, Letters letters)
{
    std::ostringstream out;
    partLines(out, first, Words(letters));
    return out.str();
}

// Red is in the low byte, blue in the third: red 63, green 32, blue 0 gives 8192 + 63 = 8255. The
// L factors make the sum a long.
long paletteCode(rt::Rgb6 colour) { return 65536L * colour.b + 256L * colour.g + colour.r; }

std::string basicLoader(const std::vector<PictureColours>& pictures, const std::vector<SpritePair>& pairs, Letters letters)
{
    const Words words(letters);
    // Each flag rules both the DECLARE and the SUB, which must come out together. A listing that
    // mixes both kinds of file gets both loaders.
    const bool anyGet = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return !s.bsave; });
    const bool anyBload = std::any_of(pairs.begin(), pairs.end(), [](const SpritePair& s) { return s.bsave; });
    std::ostringstream out;
    out << "' Sprites et masques pour PUT transparent en SCREEN 12 (sprite12 info --basic)\n";
    if (anyGet) out << "DECLARE SUB ChargeSprite (fichier$, tableau() AS INTEGER)\n";
    if (anyBload) out << "DECLARE SUB ChargeBsave (fichier$, tableau() AS INTEGER)\n";
    if (!pairs.empty()) out << "DECLARE " << kDrawDeclaration << '\n';
    // PALETTE and PUT stop a program still in SCREEN 0, its text mode.
    if (!pictures.empty() || !pairs.empty()) out << "\nSCREEN 12\n";
    paletteLines(out, pictures, words);
    for (const SpritePair& pair : pairs) pairLines(out, pair, words);
    for (const SpritePair& pair : pairs)
        if (pair.partStems.size() > 1) partLines(out, pair, words);
    // The SUBs close the listing since QuickBASIC wants DATA at module level, before them. They go
    // through words whole, as no file name stands in them; the declaration is plain ASCII and
    // needs no pass.
    if (anyGet) out << '\n' << words(kGetSub);
    if (anyBload) out << '\n' << words(kBloadSub);
    if (!pairs.empty()) out << '\n' << kDrawDeclaration << '\n' << words(kDrawBody);
    return out.str();
}

}  // namespace basic
