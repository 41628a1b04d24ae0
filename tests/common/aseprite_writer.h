// Aseprite files (.aseprite), written chunk by chunk from the format's public
// description, for test fixtures and samples: a sprite described field by
// field (layers, cels, palette, tilesets, tags, frames) becomes the bytes an
// editor would save, and anything may be set to what no editor writes, so
// that a reader's refusals can be tried too. Shares nothing with the reader.
//
//   asefile::Sprite s;
//   s.width = 16; s.height = 16;                  // RGBA unless depth says
//   s.layers = {{.name = "Corps"}};
//   s.frames.resize(2);
//   s.frames[0].cels = {{.layer = 0, .x = 2, .image = asefile::rgba(4, 4, paint)}};
//   s.frames[1].cels = {{.layer = 0, .kind = asefile::CelKind::linked, .linkedFrame = 0}};
//   s.tags = {{.name = "marche", .from = 0, .to = 1}};
//   std::string bytes = asefile::write(s);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace asefile {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Colour&) const = default;
};

enum class Depth { indexed = 8, grey = 16, rgba = 32 };

// Pixels as the file holds them: one byte a pixel (the index) for an indexed
// sprite, two (value, alpha) in grey, four (red, green, blue, alpha) in RGBA;
// row by row, top first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes{};
};
Image rgba(int width, int height, const std::function<Colour(int x, int y)>& colour);
// `value` gives each pixel's grey level and alpha as {value, alpha}.
Image grey(int width, int height, const std::function<std::pair<int, int>(int x, int y)>& value);
Image indexed(int width, int height, const std::function<int(int x, int y)>& index);

enum class LayerType { image = 0, group = 1, tilemap = 2 };

struct Layer {
    std::string name{};
    LayerType type = LayerType::image;
    int childLevel = 0;  // 0 at the top, 1 in the group last written at 0...
    bool visible = true, background = false, reference = false;
    int blendMode = 0;  // 0 Normal, 1 Multiply...
    int opacity = 255;
    std::uint32_t tileset = 0;  // a tilemap layer's tileset, by its id
};

// Tiles row by row, each a tile id with the flip bits set as the masks say.
struct Tilemap {
    int columns = 0, rows = 0;
    int bitsPerTile = 32;
    std::uint32_t idMask = 0x1fffffff, xFlip = 0x80000000, yFlip = 0x40000000, diagonalFlip = 0x20000000;
    std::vector<std::uint32_t> tiles{};
};

enum class CelKind { raw = 0, linked = 1, compressed = 2, tilemap = 3 };

struct Cel {
    int layer = 0;
    int x = 0, y = 0;
    int opacity = 255;
    CelKind kind = CelKind::compressed;
    int zIndex = 0;
    Image image{};        // raw and compressed
    int linkedFrame = 0;  // linked
    Tilemap tilemap{};    // tilemap
};

// The tiles one below the other in the file, tile 0 being the empty one
// when zeroIsEmpty (the editor's way).
struct Tileset {
    std::uint32_t id = 0;
    int tileWidth = 0, tileHeight = 0;
    std::vector<Image> tiles{};
    bool zeroIsEmpty = true;
    bool external = false;  // written as a link to another file, with no tiles
    std::string name = "Tuiles";
};

struct Tag {
    std::string name{};
    int from = 0, to = 0;
    int direction = 0;  // 0 forward, 1 reverse, 2 ping-pong, 3 ping-pong reverse
    int repeat = 0;
};

// A slice's bounds from `frame` on; its centre and pivot are written when the
// slice says it has them.
struct SliceKey {
    std::uint32_t frame = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    std::int32_t centreX = 0, centreY = 0;
    std::uint32_t centreWidth = 0, centreHeight = 0;
    std::int32_t pivotX = 0, pivotY = 0;
};

struct Slice {
    std::string name{};
    bool nineSlice = false, pivot = false;  // flags 1 and 2
    std::vector<SliceKey> keys{};
    std::string text{};  // when not empty, a user data chunk with it follows the slice's
};

// How the frame header counts its chunks: both fields (the editor's way), the
// 16-bit one alone, or 0xFFFF in it and the count in the 32-bit one.
enum class ChunkCount { both, oldOnly, newOnly };

struct Frame {
    int durationMs = 100;
    std::vector<Cel> cels{};
    ChunkCount count = ChunkCount::both;
    // Whole chunks (chunk()) written after the cels: user data, slices...
    std::vector<std::string> extraChunks{};
};

// Which chunk gives the palette: the current one (0x2019), or an old one,
// 0x0004 (8-bit levels) or 0x0011 (6-bit levels: each component / 4).
enum class PaletteChunk { current = 0x2019, old = 0x0004, old6Bits = 0x0011 };

struct Sprite {
    int width = 0, height = 0;
    Depth depth = Depth::rgba;
    bool layerOpacityValid = true;  // header flag 1
    bool groupsComposited = false;  // header flag 2
    int transparentIndex = 0;
    int speed = 100;  // the header's duration, for frames of duration 0
    std::vector<Colour> palette{};
    PaletteChunk paletteChunk = PaletteChunk::current;
    std::vector<Layer> layers{};
    std::vector<Tileset> tilesets{};
    std::vector<Tag> tags{};
    std::vector<Slice> slices{};
    std::vector<Frame> frames{};
};

// The bytes of the file: the header, then each frame; the first holds the
// palette, the layers, the tilesets, the tags and the slices (each with its
// user data) before its cels.
std::string write(const Sprite& sprite);

// A chunk of `type` around `data`, its size in front.
std::string chunk(int type, const std::string& data);

// The chunk of one slice, its key count `keyCount` (the keys' own when
// negative), and the user data chunk of `text` (flag 1).
std::string sliceChunk(const Slice& slice, long keyCount = -1);
std::string userDataChunk(const std::string& text);

// The chunk of one cel, for frames built chunk by chunk.
std::string celChunk(const Cel& cel);

// The chunk of `kind` that sets the palette's entries from `first` on to
// `colours`; the current kind also gives the palette's new size, `size`, or
// just enough for them when 0.
std::string paletteChunk(const std::vector<Colour>& colours, PaletteChunk kind = PaletteChunk::current,
                         std::uint32_t first = 0, std::uint32_t size = 0);

// The zlib stream of `bytes`.
std::string compressed(const std::vector<std::uint8_t>& bytes);

// Writes `bytes` to `path`; throws std::runtime_error when it cannot.
void save(const std::filesystem::path& path, const std::string& bytes);

}  // namespace asefile
