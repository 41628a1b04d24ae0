/*
 * Turns a Sprite into the bytes of an Aseprite file, all in memory. Each chunk builder appends
 * little-endian fields to its own Bytes buffer and passes the result to chunk(), which puts size
 * and type in front. write() gathers a frame's chunks in file order, frameBytes() joins them
 * behind a frame header, and the file header comes last because it needs the total size. Field
 * values are mostly written as given, without checks, so that fixtures can be malformed; save() is
 * a separate step.
 */
#include "aseprite_writer.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace asefile {
namespace {

// Little-endian fields appended to a string.
struct Bytes {
    std::string s;
    // Keeps only the low 8 bits, which lets word() and dword() pass shifted values unmasked:
    // word(0x1F4) appends F4 01.
    Bytes& byte(unsigned v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& word(unsigned v) { return byte(v).byte(v >> 8); }
    Bytes& dword(std::uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
    Bytes& zeros(int n)
    {
        s.append(static_cast<std::size_t>(n), '\0');
        return *this;
    }
    Bytes& string(const std::string& text)
    {
        // The length counts bytes, not characters, and no terminator follows the text.
        word(static_cast<unsigned>(text.size()));
        s += text;
        return *this;
    }
    Bytes& raw(const std::string& bytes)
    {
        s += bytes;
        return *this;
    }
};

// Calls `pixel` with the address of the first of that pixel's bytes: in a 4-wide RGBA image, pixel
// (1, 2) starts at (2 * 4 + 1) * 4 = 36.
Image image(int width, int height, int bytesPerPixel, const std::function<void(int, int, std::uint8_t*)>& pixel)
{
    Image i{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * bytesPerPixel))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel(x, y, &i.bytes[static_cast<std::size_t>((y * width + x) * bytesPerPixel)]);
    return i;
}

std::string asString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string layerChunk(const Layer& l)
{
    Bytes b;
    // Bit 2 is set on every layer; a visible background layer gives 1 + 2 + 8 = 11.
    b.word((l.visible ? 1 : 0) | 2 | (l.background ? 8 : 0) | (l.reference ? 64 : 0));
    b.word(static_cast<unsigned>(l.type)).word(static_cast<unsigned>(l.childLevel));
    b.word(0).word(0);  // default size, ignored
    b.word(static_cast<unsigned>(l.blendMode)).byte(static_cast<unsigned>(l.opacity)).zeros(3).string(l.name);
    // The tileset id exists only in a tilemap layer's chunk; the others end at the name.
    if (l.type == LayerType::tilemap) b.dword(l.tileset);
    return chunk(0x2004, b.s);
}

std::string tilesetChunk(const Tileset& t, Depth depth)
{
    Bytes b;
    // A tileset with its tiles inside has flag 2, a linked one flag 1; with zeroIsEmpty, the usual
    // embedded one gets 2 + 4 = 6.
    b.dword(t.id).dword((t.external ? 1 : 2) | (t.zeroIsEmpty ? 4 : 0)).dword(static_cast<std::uint32_t>(t.tiles.size()));
    b.word(static_cast<unsigned>(t.tileWidth)).word(static_cast<unsigned>(t.tileHeight)).word(1).zeros(14).string(t.name);
    // A link ends with two zero fields and returns before the tiles are looked at, though their
    // count is already written above.
    if (t.external) {
        b.dword(0).dword(0);
        return chunk(0x2023, b.s);
    }
    std::vector<std::uint8_t> pixels;
    for (const Image& tile : t.tiles) {
        // Depth's values are bits per pixel, so a 16x16 RGBA tile must hold 16 * 16 * 32 / 8 =
        // 1024 bytes. The file gives one size for all tiles, so a single odd one would shift every
        // tile after it.
        if (tile.width != t.tileWidth || tile.height != t.tileHeight ||
            tile.bytes.size() != static_cast<std::size_t>(tile.width * tile.height * static_cast<int>(depth) / 8))
            throw std::invalid_argument("asefile: a tile of " + t.name + " is not " + std::to_string(t.tileWidth) + "x" +
                                        std::to_string(t.tileHeight));
        pixels.insert(pixels.end(), tile.bytes.begin(), tile.bytes.end());
    }
    const std::string data = compressed(pixels);
    // The compressed length goes in front here, unlike in a cel, whose stream runs to the end of
    // its chunk.
    b.dword(static_cast<std::uint32_t>(data.size())).raw(data);
    return chunk(0x2023, b.s);
}

std::string tagsChunk(const std::vector<Tag>& tags)
{
    Bytes b;
    b.word(static_cast<unsigned>(tags.size())).zeros(8);
    for (const Tag& t : tags) {
        b.word(static_cast<unsigned>(t.from)).word(static_cast<unsigned>(t.to)).byte(static_cast<unsigned>(t.direction));
        b.word(static_cast<unsigned>(t.repeat)).zeros(6).byte(0xFF).byte(0x80).byte(0).zeros(1).string(t.name);
    }
    return chunk(0x2018, b.s);
}

}  // namespace

std::string sliceChunk(const Slice& slice, long keyCount)
{
    Bytes b;
    // A `keyCount` given by the caller changes only this field: every key is still written, so
    // count and content can be made to disagree.
    b.dword(static_cast<std::uint32_t>(keyCount < 0 ? static_cast<long>(slice.keys.size()) : keyCount));
    b.dword((slice.nineSlice ? 1 : 0) | (slice.pivot ? 2 : 0)).dword(0).string(slice.name);
    for (const SliceKey& k : slice.keys) {
        b.dword(k.frame).dword(static_cast<std::uint32_t>(k.x)).dword(static_cast<std::uint32_t>(k.y)).dword(k.width).dword(k.height);
        // These optional fields must follow the same flags as the chunk's header, since a reader
        // works out a key's length from them: 20 bytes, plus 16 with a centre, plus 8 with a
        // pivot.
        if (slice.nineSlice)
            b.dword(static_cast<std::uint32_t>(k.centreX)).dword(static_cast<std::uint32_t>(k.centreY)).dword(k.centreWidth).dword(k.centreHeight);
        if (slice.pivot) b.dword(static_cast<std::uint32_t>(k.pivotX)).dword(static_cast<std::uint32_t>(k.pivotY));
    }
    return chunk(0x2022, b.s);
}

std::string userDataChunk(const std::string& text)
{
    Bytes b;
    b.dword(1).string(text);
    return chunk(0x2020, b.s);
}

namespace {

std::string frameBytes(const Frame& f, const std::vector<std::string>& chunks)
{
    std::string body;
    for (const std::string& c : chunks) body += c;
    const auto count = static_cast<std::uint32_t>(chunks.size());
    Bytes b;
    // The size includes the 16-byte frame header itself.
    b.dword(static_cast<std::uint32_t>(16 + body.size())).word(0xF1FA);
    switch (f.count) {
    // The 16-bit field stops at 0xFFFF: 70000 chunks give 0xFFFF here and 70000 in the 32-bit
    // field below.
    case ChunkCount::both: b.word(count < 0xFFFF ? count : 0xFFFF); break;
    case ChunkCount::oldOnly: b.word(count); break;
    case ChunkCount::newOnly: b.word(0xFFFF); break;
    }
    b.word(static_cast<unsigned>(f.durationMs)).zeros(2).dword(f.count == ChunkCount::oldOnly ? 0 : count);
    return b.s + body;
}

}  // namespace

Image rgba(int width, int height, const std::function<Colour(int x, int y)>& colour)
{
    return image(width, height, 4, [&](int x, int y, std::uint8_t* p) {
        const Colour c = colour(x, y);
        p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = c.alpha;
    });
}

Image grey(int width, int height, const std::function<std::pair<int, int>(int x, int y)>& value)
{
    return image(width, height, 2, [&](int x, int y, std::uint8_t* p) {
        // Both numbers are cut to 8 bits, so 256 becomes 0.
        const auto [v, a] = value(x, y);
        p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(a);
    });
}

Image indexed(int width, int height, const std::function<int(int x, int y)>& index)
{
    return image(width, height, 1, [&](int x, int y, std::uint8_t* p) { p[0] = static_cast<std::uint8_t>(index(x, y)); });
}

std::string chunk(int type, const std::string& data)
{
    Bytes b;
    // The size counts its own 4 bytes and the type's 2: 8 bytes of data give 14.
    b.dword(static_cast<std::uint32_t>(6 + data.size())).word(static_cast<unsigned>(type)).raw(data);
    return b.s;
}

std::string celChunk(const Cel& c)
{
    Bytes b;
    // Positions are stored as 16-bit two's complement, so x = -2 is written as 0xFFFE.
    b.word(static_cast<unsigned>(c.layer)).word(static_cast<unsigned>(c.x & 0xFFFF)).word(static_cast<unsigned>(c.y & 0xFFFF));
    b.byte(static_cast<unsigned>(c.opacity)).word(static_cast<unsigned>(c.kind));
    // Here ends the 16-byte part shared by every kind of cel; what follows depends on the kind.
    b.word(static_cast<unsigned>(c.zIndex & 0xFFFF)).zeros(5);
    switch (c.kind) {
    case CelKind::raw:
        b.word(static_cast<unsigned>(c.image.width)).word(static_cast<unsigned>(c.image.height)).raw(asString(c.image.bytes));
        break;
    case CelKind::linked: b.word(static_cast<unsigned>(c.linkedFrame)); break;
    case CelKind::compressed:
        b.word(static_cast<unsigned>(c.image.width)).word(static_cast<unsigned>(c.image.height)).raw(compressed(c.image.bytes));
        break;
    case CelKind::tilemap: {
        const Tilemap& t = c.tilemap;
        b.word(static_cast<unsigned>(t.columns)).word(static_cast<unsigned>(t.rows)).word(static_cast<unsigned>(t.bitsPerTile));
        b.dword(t.idMask).dword(t.xFlip).dword(t.yFlip).dword(t.diagonalFlip).zeros(10);
        Bytes tiles;
        for (const std::uint32_t tile : t.tiles) {
            tiles.byte(tile);
            // Tiles take 1, 2 or 4 bytes: 0x80000005 is 05 00 00 80 at 32 bits, but only 05 at 8
            // bits, where the flip bit is lost.
            if (t.bitsPerTile >= 16) tiles.byte(tile >> 8);
            if (t.bitsPerTile == 32) tiles.word(tile >> 16);
        }
        b.raw(compressed(std::vector<std::uint8_t>(tiles.s.begin(), tiles.s.end())));
        break;
    }
    }
    return chunk(0x2005, b.s);
}

std::string paletteChunk(const std::vector<Colour>& colours, PaletteChunk kind, std::uint32_t first, std::uint32_t size)
{
    Bytes b;
    if (kind == PaletteChunk::current) {
        // `end` is one past the last entry set: 3 colours from entry 4 give end 7, hence a default
        // size of 7 and a last index of 6.
        const auto end = first + static_cast<std::uint32_t>(colours.size());
        b.dword(size ? size : end).dword(first).dword(end - 1).zeros(8);
        for (const Colour& c : colours) b.word(0).byte(c.red).byte(c.green).byte(c.blue).byte(c.alpha);
        return chunk(0x2019, b.s);
    }
    // One packet of every colour, from entry `first`.
    const int shift = kind == PaletteChunk::old6Bits ? 2 : 0;
    // The count has one byte, in which 256 colours become 0, the format's way of saying 256.
    b.word(1).byte(first).byte(static_cast<unsigned>(colours.size() & 0xFF));
    for (const Colour& c : colours) b.byte(c.red >> shift).byte(c.green >> shift).byte(c.blue >> shift);
    // The enum's value is itself the chunk type. Old palettes store no alpha.
    return chunk(static_cast<int>(kind), b.s);
}

std::string compressed(const std::vector<std::uint8_t>& bytes)
{
    // compressBound() gives the worst case; compress2() then replaces `size` with the real length,
    // and without the resize below zero bytes would trail the stream.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("asefile: zlib failed");
    out.resize(size);
    return out;
}

std::string write(const Sprite& s)
{
    std::string frames;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        std::vector<std::string> chunks;
        // Sprite-wide chunks go in the first frame only, so a sprite without frames comes out as a
        // bare header. Layers keep their order because cels name them by index.
        if (i == 0) {
            if (!s.palette.empty()) chunks.push_back(paletteChunk(s.palette, s.paletteChunk));
            for (const Layer& l : s.layers) chunks.push_back(layerChunk(l));
            for (const Tileset& t : s.tilesets) chunks.push_back(tilesetChunk(t, s.depth));
            if (!s.tags.empty()) chunks.push_back(tagsChunk(s.tags));
            for (const Slice& slice : s.slices) {
                chunks.push_back(sliceChunk(slice));
                // User data belongs to the chunk just before it, so it must directly follow its
                // slice.
                if (!slice.text.empty()) chunks.push_back(userDataChunk(slice.text));
            }
        }
        for (const Cel& c : s.frames[i].cels) chunks.push_back(celChunk(c));
        chunks.insert(chunks.end(), s.frames[i].extraChunks.begin(), s.frames[i].extraChunks.end());
        frames += frameBytes(s.frames[i], chunks);
    }
    Bytes h;
    // The fields from here to the last zeros add up to 128 bytes, which must stay so for the first
    // frame to start where readers expect it.
    h.dword(static_cast<std::uint32_t>(128 + frames.size())).word(0xA5E0).word(static_cast<unsigned>(s.frames.size()));
    h.word(static_cast<unsigned>(s.width)).word(static_cast<unsigned>(s.height)).word(static_cast<unsigned>(s.depth));
    h.dword((s.layerOpacityValid ? 1 : 0) | (s.groupsComposited ? 2 : 0)).word(static_cast<unsigned>(s.speed));
    h.dword(0).dword(0).byte(static_cast<unsigned>(s.transparentIndex)).zeros(3);
    h.word(static_cast<unsigned>(s.palette.size() & 0xFFFF)).byte(1).byte(1);
    h.word(0).word(0).word(16).word(16).zeros(84);  // the grid
    return h.s + frames;
}

void save(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a late write
    // failure, as well as a file that never opened.
    out.close();
    if (!out) throw std::runtime_error("asefile: cannot write " + path.string());
}

}  // namespace asefile
