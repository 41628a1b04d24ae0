#include "formats/aseprite/file.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "formats/inflate.h"

namespace formats::ase {
namespace {

constexpr long kHeaderBytes = 128, kFrameHeaderBytes = 16, kChunkHeaderBytes = 6;
constexpr std::uint16_t kFrameMagic = 0xF1FA;
// Palettes past this are no palette an editor writes: refused before the
// memory is taken.
constexpr std::uint32_t kMostColours = 65536;
// The entries an indexed pixel, one byte, can be: a larger palette (an RGBA
// sprite's swatches, which the editor lets grow) is kept to them, since no
// pixel can show the others.
constexpr std::uint32_t kIndexedColours = 256;
// What names a frame's tags beside it stays a line of text a frame, however
// many frames a file has: no tag of a longer name.
constexpr std::size_t kLongestTagName = 255;
// A slice's text, which a frame's report and a listing's comment show whole.
constexpr std::size_t kLongestSliceText = 255;

namespace chunk {
constexpr int oldPalette = 0x0004, oldPalette6 = 0x0011, layer = 0x2004, cel = 0x2005, tags = 0x2018,
              palette = 0x2019, userData = 0x2020, slice = 0x2022, tileset = 0x2023;
}

[[noreturn]] void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

// What the messages call a frame and a chunk, made only for a refusal: a file
// has thousands of them.
std::string frameName(std::size_t frame) { return "image " + std::to_string(frame); }
std::string chunkName(std::uint32_t chunk, std::size_t frame) { return "bloc " + std::to_string(chunk) + " de l'" + frameName(frame); }

// The fields of one chunk, read in order; reading past its end refuses the
// file, naming what was read.
class Fields {
public:
    Fields(std::string_view data, std::uint32_t chunk, std::size_t frame) : data_(data), chunk_(chunk), frame_(frame) {}

    std::uint32_t byte() { return take(1)[0]; }
    std::uint32_t word()
    {
        const unsigned char* b = take(2);
        return b[0] | b[1] << 8;
    }
    std::uint32_t dword()
    {
        const unsigned char* b = take(4);
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    int shortValue() { return static_cast<std::int16_t>(word()); }
    void skip(std::size_t n) { take(n); }
    std::string string()
    {
        const std::uint32_t length = word();
        return std::string(reinterpret_cast<const char*>(take(length)), length);
    }
    std::string_view rest()
    {
        std::string_view r = data_.substr(next_);
        next_ = data_.size();
        return r;
    }
    std::size_t left() const { return data_.size() - next_; }
    std::string what() const { return chunkName(chunk_, frame_); }

private:
    const unsigned char* take(std::size_t n)
    {
        if (n > left()) refuse(what() + " : bloc trop court (" + counted(static_cast<long>(data_.size()), "octet") + ")");
        const auto* at = reinterpret_cast<const unsigned char*>(data_.data() + next_);
        next_ += n;
        return at;
    }

    std::string_view data_;
    std::size_t next_ = 0;
    std::uint32_t chunk_;
    std::size_t frame_;
};

std::uint32_t little(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// A change of the palette, in the frame where it appears.
struct PaletteChange {
    bool current = false;  // a 0x2019 chunk, else an old one, ignored beside a 0x2019
    std::size_t frame = 0;
    std::optional<std::uint32_t> size;
    std::uint32_t first = 0;
    std::vector<Rgba> colours;
};

// Everything read so far, and what is checked once every chunk is read.
struct Parser {
    const ByteSource& source;
    const PictureLimits& limits;
    // The same without the caller's rule, which says what a frame may be: a
    // cel may be larger than the canvas (what lies past it is cut) and a
    // tileset's tiles lie one below the other, neither ever shown whole.
    const PictureLimits unruled;
    Budget& budget;
    File file;
    std::vector<PaletteChange> paletteChanges;
    std::vector<int> groupStack;  // the groups the next layer may lie in, by child level
    // Each frame's cels by their layer, and the frame each linked cel links
    // to, for the links resolved once every frame is read.
    std::map<std::pair<std::size_t, int>, std::size_t> celOf;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> linkOf;
    std::set<std::uint32_t> tilesetIds;
    bool afterSlice = false;  // the chunk before was a slice's: its user data comes next

    void header();
    void frames();
    void frame(std::size_t index, long& offset);
    void chunkOf(std::size_t frame, int type, Fields& f);
    void layer(Fields& f);
    void cel(std::size_t frame, Fields& f);
    void tags(Fields& f);
    void slice(Fields& f);
    void userData(Fields& f);
    void palette(std::size_t frame, Fields& f);
    void oldPalette(std::size_t frame, Fields& f, bool sixBits);
    void tileset(Fields& f);
    void resolveLinks();
    void checkCels();
    void buildPalettes();
};

void Parser::header()
{
    const std::string head = source.read(0, std::min(source.length, kHeaderBytes));
    if (head.size() < 6 || little(head, 4, 2) != 0xA5E0) refuse("ce n'est pas un fichier Aseprite");
    if (static_cast<long>(head.size()) < kHeaderBytes)
        refuse("fichier tronqué : " + counted(static_cast<long>(head.size()), "octet") +
               ", l'en-tête d'un fichier Aseprite en a 128");
    const std::uint32_t frames = little(head, 6, 2), depth = little(head, 12, 2);
    file.width = little(head, 8, 2);
    file.height = little(head, 10, 2);
    file.flags = little(head, 14, 4);
    file.transparentIndex = static_cast<int>(little(head, 28, 1));
    if (depth != 8 && depth != 16 && depth != 32)
        refuse("profondeur de " + counted(depth, "bit") + " inconnue (8, 16 ou 32 bits)");
    file.depth = static_cast<Depth>(depth);
    if (file.width == 0 || file.height == 0)
        refuse("image de " + std::to_string(file.width) + "x" + std::to_string(file.height) + " : vide");
    if (auto tooLarge = sizeRefusal(file.width, file.height, limits)) refuse(*tooLarge);
    if (frames == 0) refuse("le fichier n'a aucune image");
    const std::string framesOfTheCanvas =
        counted(frames, "image") + " de " + std::to_string(file.width) + "x" + std::to_string(file.height);
    const std::int64_t canvas = static_cast<std::int64_t>(file.width) * file.height;
    if (frames * canvas > budget.framePixels())
        refuse(framesOfTheCanvas + " : trop de pixels en tout (au plus " + std::to_string(budget.framePixels()) + ")");
    // An indexed frame carries its palette, as many entries as an index can
    // be, however few pixels it has: a thousand frames of one pixel cost
    // their palettes, not their pixels.
    if (file.depth == Depth::indexed && canvas < kIndexedColours && frames * kIndexedColours > budget.framePixels())
        refuse(framesOfTheCanvas + " indexées, chacune avec sa palette de " + std::to_string(kIndexedColours) +
               " couleurs : au plus " + std::to_string(budget.framePixels() / kIndexedColours) + " images");
    if (frames > static_cast<std::uint64_t>(source.length - kHeaderBytes) / kFrameHeaderBytes)
        refuse("fichier tronqué : " + counted(source.length, "octet") + ", ses " + counted(frames, "image") +
               " en demandent au moins " + std::to_string(kHeaderBytes + kFrameHeaderBytes * frames));
    const int speed = static_cast<int>(little(head, 18, 2));
    file.frames.resize(frames);
    for (Frame& frame : file.frames) frame.durationMs = speed > 0 ? speed : 100;
}

void Parser::frames()
{
    long offset = kHeaderBytes;
    for (std::size_t i = 0; i < file.frames.size(); ++i) frame(i, offset);
}

void Parser::frame(std::size_t index, long& offset)
{
    const auto where = [&] { return frameName(index) + " (sur " + std::to_string(file.frames.size()) + ")"; };
    const std::string head = source.read(offset, std::min(kFrameHeaderBytes, source.length - offset));
    if (static_cast<long>(head.size()) < kFrameHeaderBytes)
        refuse("fichier tronqué : " + counted(source.length, "octet") + ", l'" + where() + " manque");
    if (little(head, 4, 2) != kFrameMagic)
        refuse("l'" + where() + " n'a pas d'en-tête d'image à l'octet " + std::to_string(offset));
    const std::uint32_t bytes = little(head, 0, 4), oldCount = little(head, 6, 2), newCount = little(head, 12, 4);
    if (bytes < kFrameHeaderBytes) refuse("l'" + where() + " dit faire " + counted(bytes, "octet") + ", moins que son en-tête");
    if (bytes > static_cast<std::uint64_t>(source.length - offset))
        refuse("fichier tronqué : " + counted(source.length, "octet") + ", l'" + where() + " en demande " +
               std::to_string(offset + static_cast<std::int64_t>(bytes)));
    if (const std::uint32_t duration = little(head, 8, 2); duration > 0)
        file.frames[index].durationMs = static_cast<int>(duration);
    const long bodyBytes = static_cast<long>(bytes) - kFrameHeaderBytes;
    const std::string body = source.read(offset + kFrameHeaderBytes, bodyBytes);
    if (static_cast<long>(body.size()) != bodyBytes) refuse("fichier tronqué : l'" + where() + " est incomplète");
    // The 32-bit count, when there is one, holds for frames of more than 0xFFFE chunks.
    const std::uint32_t count = newCount != 0 ? newCount : oldCount;
    std::size_t at = 0;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (body.size() - at < kChunkHeaderBytes)
            refuse("l'" + where() + " annonce " + counted(count, "bloc") + " mais n'en contient que " + std::to_string(c));
        const std::uint32_t size = little(body, at, 4);
        const int type = static_cast<int>(little(body, at + 4, 2));
        if (size < kChunkHeaderBytes) refuse(chunkName(c, index) + " : taille de " + counted(size, "octet") + ", moins que son en-tête");
        if (size > body.size() - at)
            refuse(chunkName(c, index) + " : ses " + counted(size, "octet") + " dépassent la fin de l'image");
        Fields fields(std::string_view(body).substr(at + kChunkHeaderBytes, size - kChunkHeaderBytes), c, index);
        chunkOf(index, type, fields);
        at += size;
    }
    offset += static_cast<long>(bytes);
}

void Parser::chunkOf(std::size_t frame, int type, Fields& f)
{
    const bool slicePending = afterSlice;
    afterSlice = false;
    switch (type) {
    case chunk::slice: slice(f); break;
    case chunk::userData:
        if (slicePending) userData(f);
        break;
    case chunk::layer: layer(f); break;
    case chunk::cel: cel(frame, f); break;
    case chunk::tags: tags(f); break;
    case chunk::palette: palette(frame, f); break;
    case chunk::oldPalette: oldPalette(frame, f, false); break;
    case chunk::oldPalette6: oldPalette(frame, f, true); break;
    case chunk::tileset: tileset(f); break;
    // The rest (cel extras, colour profile, external files, masks, the user
    // data of layers, cels and tags) changes nothing of what a frame shows.
    default: break;
    }
}

void Parser::layer(Fields& f)
{
    Layer l;
    l.flags = static_cast<int>(f.word());
    const std::uint32_t type = f.word();
    const std::uint32_t level = f.word();
    f.skip(4);  // the default width and height, which nothing uses
    l.blendMode = static_cast<int>(f.word());
    l.opacity = static_cast<int>(f.byte());
    f.skip(3);
    l.name = f.string();
    if (type > 2) refuse("le calque " + quoted(l.name) + " est d'un type inconnu (" + std::to_string(type) + ")");
    l.type = static_cast<LayerType>(type);
    if (l.type == LayerType::tilemap) l.tileset = f.dword();
    if (level > groupStack.size())
        refuse("le calque " + quoted(l.name) + " est au niveau " + std::to_string(level) +
               " sans groupe au niveau au-dessus");
    groupStack.resize(level);
    l.parent = level > 0 ? groupStack.back() : -1;
    if (l.type == LayerType::group) groupStack.push_back(static_cast<int>(file.layers.size()));
    file.layers.push_back(std::move(l));
}

void Parser::cel(std::size_t frame, Fields& f)
{
    Cel c;
    c.layer = static_cast<int>(f.word());
    c.x = f.shortValue();
    c.y = f.shortValue();
    c.opacity = static_cast<int>(f.byte());
    const std::uint32_t type = f.word();
    c.zIndex = f.shortValue();
    f.skip(5);
    const auto what = [&] { return "le cel du calque " + std::to_string(c.layer) + " dans l'" + frameName(frame); };
    std::vector<Cel>& cels = file.frames[frame].cels;
    if (!celOf.emplace(std::pair(frame, c.layer), cels.size()).second)
        refuse("l'" + frameName(frame) + " a deux cels pour le calque " + std::to_string(c.layer));
    if (type == 1) {
        linkOf.emplace(std::pair(frame, cels.size()), f.word());
        cels.push_back(c);
        return;
    }
    if (type > 3) refuse(what() + " est d'un type inconnu (" + std::to_string(type) + ")");
    CelContent content;
    content.tilemap = type == 3;
    content.compressed = type != 0;
    content.width = f.word();
    content.height = f.word();
    if (auto tooLarge = sizeRefusal(content.width, content.height, unruled))
        refuse(what() + " : " + (content.tilemap ? "carte de tuiles trop grande, " : "") + *tooLarge);
    std::int64_t bytes = static_cast<std::int64_t>(content.width) * content.height;
    if (content.tilemap) {
        content.bitsPerTile = static_cast<int>(f.word());
        content.idMask = f.dword();
        content.xFlip = f.dword();
        content.yFlip = f.dword();
        content.diagonalFlip = f.dword();
        f.skip(10);
        if (content.bitsPerTile != 8 && content.bitsPerTile != 16 && content.bitsPerTile != 32)
            refuse(what() + " : tuiles de " + counted(content.bitsPerTile, "bit") + " (8, 16 ou 32 bits)");
        bytes *= content.bitsPerTile / 8;
    } else {
        bytes *= bytesPerPixel(file.depth);
    }
    std::string_view data = f.rest();
    if (!content.compressed) {
        if (static_cast<std::int64_t>(data.size()) < bytes)
            refuse(what() + " : pixels tronqués (" + counted(static_cast<long>(data.size()), "octet") + " sur " +
                   std::to_string(bytes) + ")");
        data = data.substr(0, static_cast<std::size_t>(bytes));
    }
    content.data = std::string(data);
    c.content = static_cast<int>(file.contents.size());
    file.contents.push_back(std::move(content));
    cels.push_back(c);
}

void Parser::tags(Fields& f)
{
    const std::uint32_t count = f.word();
    f.skip(8);
    for (std::uint32_t i = 0; i < count; ++i) {
        Tag t;
        t.first = static_cast<int>(f.word());
        t.last = static_cast<int>(f.word());
        const std::uint32_t direction = f.byte();
        t.repeat = static_cast<int>(f.word());
        f.skip(6 + 3 + 1);  // the colour, now in the user data after the chunk
        t.name = f.string();
        if (t.name.size() > kLongestTagName)
            refuse("l'étiquette " + std::to_string(file.tags.size()) + " a un nom de " +
                   counted(static_cast<long>(t.name.size()), "octet") + " : au plus " + std::to_string(kLongestTagName));
        if (direction > 3)
            refuse("l'étiquette " + quoted(t.name) + " a un sens de lecture inconnu (" + std::to_string(direction) + ")");
        t.direction = static_cast<Tag::Direction>(direction);
        if (t.first > t.last || t.last >= static_cast<int>(file.frames.size()))
            refuse("l'étiquette " + quoted(t.name) + " va de l'image " + std::to_string(t.first) + " à l'image " +
                   std::to_string(t.last) + ", le fichier en a " + std::to_string(file.frames.size()));
        file.tags.push_back(std::move(t));
    }
}

void Parser::slice(Fields& f)
{
    const std::uint32_t count = f.dword(), flags = f.dword();
    f.skip(4);
    Slice s;
    s.name = f.string();
    const std::string what = "la tranche " + std::to_string(file.slices.size());
    if (s.name.size() > kLongestTagName)
        refuse(what + " a un nom de " + counted(static_cast<long>(s.name.size()), "octet") + " : au plus " +
               std::to_string(kLongestTagName));
    s.nineSlice = (flags & 1) != 0;
    s.pivot = (flags & 2) != 0;
    const std::size_t frames = file.frames.size();
    // Each frame of each slice is a box in what info writes: as many as the
    // frames' pixels at most, so that a file of a few bytes cannot ask for
    // millions of lines.
    const std::int64_t most = budget.framePixels() / static_cast<std::int64_t>(frames);
    if (static_cast<std::int64_t>(file.slices.size()) >= most)
        refuse("trop de tranches pour " + counted(static_cast<long>(frames), "image") + " : au plus " +
               std::to_string(most));
    if (count > frames)
        refuse(what + " " + quoted(s.name) + " a " + counted(count, "clé") + " : au plus une par image (" +
               std::to_string(frames) + ")");
    for (std::uint32_t i = 0; i < count; ++i) {
        SliceKey k;
        const std::uint32_t frame = f.dword();
        k.x = static_cast<std::int32_t>(f.dword());
        k.y = static_cast<std::int32_t>(f.dword());
        const std::uint32_t width = f.dword(), height = f.dword();
        if (s.nineSlice) {
            k.centreX = static_cast<std::int32_t>(f.dword());
            k.centreY = static_cast<std::int32_t>(f.dword());
            k.centreWidth = f.dword();
            k.centreHeight = f.dword();
        }
        if (s.pivot) {
            k.pivotX = static_cast<std::int32_t>(f.dword());
            k.pivotY = static_cast<std::int32_t>(f.dword());
        }
        if (frame >= frames || (!s.keys.empty() && static_cast<int>(frame) <= s.keys.back().frame))
            refuse(what + " " + quoted(s.name) + " a une clé à l'image " + std::to_string(frame) +
                   " : les clés vont en montant, de l'image 0 à l'image " + std::to_string(frames - 1));
        k.width = width;
        k.height = height;
        // What a QuickBASIC INTEGER holds, and more than any SCREEN 12 sprite needs.
        for (const long v : {k.x, k.y, k.width, k.height, k.centreX, k.centreY, k.centreWidth, k.centreHeight, k.pivotX, k.pivotY})
            if (v < -32768 || v > 32767)
                refuse(what + " " + quoted(s.name) + " : la valeur " + std::to_string(v) +
                       " dans une clé, hors des entiers de -32768 à 32767");
        k.frame = static_cast<int>(frame);
        s.keys.push_back(k);
    }
    // A slice without keys lies nowhere: nothing to keep, nor its user data.
    if (s.keys.empty()) return;
    file.slices.push_back(std::move(s));
    afterSlice = true;
}

void Parser::userData(Fields& f)
{
    const std::uint32_t flags = f.dword();
    if (!(flags & 1)) return;
    std::string text = f.string();
    if (text.size() > kLongestSliceText)
        refuse("le texte de la tranche " + quoted(file.slices.back().name) + " a " +
               counted(static_cast<long>(text.size()), "octet") + " : au plus " + std::to_string(kLongestSliceText));
    file.slices.back().text = std::move(text);
}

void Parser::palette(std::size_t frame, Fields& f)
{
    PaletteChange change{true, frame, f.dword(), f.dword(), {}};
    const std::uint32_t last = f.dword();
    f.skip(8);
    if (*change.size > kMostColours || change.first > last || last >= *change.size)
        refuse(f.what() + " : palette de " + counted(*change.size, "couleur") + " changée de " +
               std::to_string(change.first) + " à " + std::to_string(last));
    for (std::uint32_t i = change.first; i <= last; ++i) {
        const std::uint32_t flags = f.word();
        Rgba c;
        c.red = static_cast<std::uint8_t>(f.byte());
        c.green = static_cast<std::uint8_t>(f.byte());
        c.blue = static_cast<std::uint8_t>(f.byte());
        c.alpha = static_cast<std::uint8_t>(f.byte());
        if (flags & 1) f.string();  // the colour's name
        if (i < kIndexedColours) change.colours.push_back(c);
    }
    change.size = std::min(*change.size, kIndexedColours);
    change.first = std::min(change.first, kIndexedColours);
    paletteChanges.push_back(std::move(change));
}

void Parser::oldPalette(std::size_t frame, Fields& f, bool sixBits)
{
    const std::uint32_t packets = f.word();
    std::uint32_t next = 0;
    PaletteChange change{false, frame, std::nullopt, 0, {}};
    std::vector<std::pair<std::uint32_t, Rgba>> set;
    for (std::uint32_t p = 0; p < packets; ++p) {
        next += f.byte();
        std::uint32_t count = f.byte();
        if (count == 0) count = 256;
        for (std::uint32_t i = 0; i < count; ++i, ++next) {
            std::uint32_t rgb[3];
            for (std::uint32_t& v : rgb) {
                v = f.byte();
                // 6-bit levels widened as the VGA's are: the high bits repeated below.
                if (sixBits) v = (v & 63) << 2 | (v & 63) >> 4;
            }
            if (next >= 256) refuse(f.what() + " : couleur " + std::to_string(next) + " au-delà des 256 d'une palette");
            set.emplace_back(next, Rgba{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                                        static_cast<std::uint8_t>(rgb[2]), 255});
        }
    }
    // One change for each run of entries, so that the palette keeps the others.
    for (const auto& [index, colour] : set) {
        if (change.colours.empty() || index != change.first + change.colours.size()) {
            if (!change.colours.empty()) paletteChanges.push_back(change);
            change.first = index;
            change.colours.clear();
        }
        change.colours.push_back(colour);
    }
    if (!change.colours.empty()) paletteChanges.push_back(std::move(change));
}

void Parser::tileset(Fields& f)
{
    Tileset t;
    t.id = f.dword();
    const std::uint32_t flags = f.dword();
    const std::uint32_t count = f.dword();
    t.tileWidth = f.word();
    t.tileHeight = f.word();
    f.skip(2 + 14);  // the base index, for the editor's display alone
    const std::string name = f.string();
    const std::string what = "le jeu de tuiles " + quoted(name);
    t.count = count;
    t.zeroIsEmpty = (flags & 4) != 0;
    if (!tilesetIds.insert(t.id).second) refuse("deux jeux de tuiles ont le numéro " + std::to_string(t.id));
    if (flags & 1) f.skip(8);  // the external file's id and the tileset's in it
    if (!(flags & 2)) {
        t.external = true;
        file.tilesets.push_back(std::move(t));
        return;
    }
    if (count > 0 && (t.tileWidth == 0 || t.tileHeight == 0)) refuse(what + " a des tuiles vides");
    if (auto tooLarge = sizeRefusal(t.tileWidth, static_cast<std::int64_t>(t.tileHeight) * count, unruled))
        refuse(what + " : " + *tooLarge);
    const std::uint32_t length = f.dword();
    if (length > f.left()) refuse(what + " : ses données compressées dépassent le bloc");
    const std::int64_t pixels = static_cast<std::int64_t>(t.tileWidth) * t.tileHeight * count;
    budget.spend(pixels);
    Inflated tiles =
        inflateExactly(f.rest().substr(0, length), static_cast<std::size_t>(pixels * bytesPerPixel(file.depth)));
    if (tiles.refusal) refuse(what + " : " + *tiles.refusal);
    t.pixels = std::move(tiles.bytes);
    file.tilesets.push_back(std::move(t));
}

void Parser::resolveLinks()
{
    for (const auto& [linked, firstTarget] : linkOf) {
        // Followed to a cel with pixels, every cel on the way then taking
        // them too, so that each is followed once: a chain is at most one
        // step a frame long, or it loops.
        auto [frame, cel] = linked;
        std::size_t target = firstTarget;
        const int layer = file.frames[frame].cels[cel].layer;
        const auto what = [&, frame = frame] {
            return "le cel lié du calque " + std::to_string(layer) + " dans l'" + frameName(frame);
        };
        std::vector<Cel*> path;
        while (file.frames[frame].cels[cel].content < 0) {
            path.push_back(&file.frames[frame].cels[cel]);
            if (path.size() > file.frames.size()) refuse(what() + " : les liens font une boucle");
            if (target >= file.frames.size())
                refuse(what() + " renvoie à l'" + frameName(target) + ", le fichier en a " +
                       std::to_string(file.frames.size()));
            const auto found = celOf.find(std::pair(target, layer));
            if (found == celOf.end()) refuse(what() + " renvoie à l'" + frameName(target) + ", sans cel pour ce calque");
            frame = target;
            cel = found->second;
            if (const auto next = linkOf.find(std::pair(frame, cel)); next != linkOf.end()) target = next->second;
        }
        // A linked cel shares its target's pixels, place and opacity; its z-index is its own.
        const Cel& source = file.frames[frame].cels[cel];
        for (Cel* c : path) {
            c->content = source.content;
            c->x = source.x;
            c->y = source.y;
            c->opacity = source.opacity;
        }
    }
}

void Parser::checkCels()
{
    for (std::size_t i = 0; i < file.frames.size(); ++i)
        for (const Cel& c : file.frames[i].cels) {
            const auto what = [&] { return "un cel de l'" + frameName(i); };
            if (c.layer >= static_cast<int>(file.layers.size()))
                refuse(what() + " est sur le calque " + std::to_string(c.layer) + ", le fichier en a " +
                       std::to_string(file.layers.size()));
            const Layer& l = file.layers[static_cast<std::size_t>(c.layer)];
            const bool tilemap = file.contents[static_cast<std::size_t>(c.content)].tilemap;
            if (l.type == LayerType::group) refuse(what() + " est sur le groupe " + quoted(l.name));
            if (tilemap != (l.type == LayerType::tilemap))
                refuse(what() + (tilemap ? " est une carte de tuiles sur le calque d'image " : " est une image sur le calque de tuiles ") +
                       quoted(l.name));
        }
    for (const Layer& l : file.layers)
        if (l.type == LayerType::tilemap && !file.tileset(l.tileset))
            refuse("le calque " + quoted(l.name) + " prend ses tuiles du jeu " + std::to_string(l.tileset) +
                   ", que le fichier n'a pas");
}

void Parser::buildPalettes()
{
    // The old chunks are there for older readers alone when a 0x2019 is.
    const bool current = std::any_of(paletteChanges.begin(), paletteChanges.end(),
                                     [](const PaletteChange& c) { return c.current; });
    std::vector<Rgba> palette;
    auto change = paletteChanges.begin();
    for (std::size_t frame = 0; frame < file.frames.size(); ++frame) {
        bool changed = frame == 0;
        for (; change != paletteChanges.end() && change->frame == frame; ++change) {
            if (change->current != current) continue;
            const std::size_t end = change->first + change->colours.size();
            palette.resize(change->size ? *change->size : std::max(palette.size(), end), Rgba{0, 0, 0, 255});
            std::copy(change->colours.begin(), change->colours.end(), palette.begin() + change->first);
            changed = true;
        }
        // A frame shares the palette before it when its chunks leave it as it was.
        if (changed && (file.palettes.empty() || palette != file.palettes.back())) file.palettes.push_back(palette);
        file.frames[frame].palette = static_cast<int>(file.palettes.size()) - 1;
    }
}

}  // namespace

Budget::Budget(const PictureLimits& limits)
{
    unit_ = limits.pixels > 0 ? limits.pixels : static_cast<std::int64_t>(limits.width) * limits.height;
    left_ = 64 * unit_;
}

void Budget::spend(std::int64_t pixels)
{
    left_ -= pixels;
    if (left_ < 0)
        refuse("le fichier demande trop de calcul : plus de " + std::to_string(64 * unit_) +
               " pixels à décoder et à composer");
}

const Tileset* File::tileset(std::uint32_t id) const
{
    const auto found = std::find_if(tilesets.begin(), tilesets.end(), [&](const Tileset& t) { return t.id == id; });
    return found == tilesets.end() ? nullptr : &*found;
}

std::string quoted(const std::string& name)
{
    // The name as the file gives it, but for what would garble a message or
    // the terminal it is written to: control characters and bytes that are
    // no UTF-8.
    std::string shown = "« ";
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool whole = length > 0 && i + length <= name.size() && (length > 1 || (lead >= 0x20 && lead != 0x7F)) &&
                     (length != 2 || lead > 0xC2 || (lead == 0xC2 && static_cast<unsigned char>(name[i + 1]) >= 0xA0));
        for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(name[i + k]) >> 6) == 2;
        shown += whole ? name.substr(i, length) : "?";
        i += whole ? length : 1;
    }
    return shown + " »";
}

File parseAseprite(const ByteSource& source, const PictureLimits& limits, Budget& budget)
{
    Parser p{source, limits, {limits.width, limits.height, limits.pixels, {}}, budget, {}, {}, {}, {}, {}, {}};
    p.header();
    p.frames();
    p.resolveLinks();
    p.checkCels();
    p.buildPalettes();
    return std::move(p.file);
}

}  // namespace formats::ase
