// An Aseprite file as its chunks give it, before anything is composited: the
// header, the layer tree, each frame's cels with their pixels still as the
// file holds them (compressed, decoded only when a frame is drawn), the
// palette in force in each frame, the tilesets and the tags. Every reference
// between them (a cel to its layer, a linked cel to its frame, a tilemap layer
// to its tileset) is checked by the time parseAseprite returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/animation.h"
#include "formats/byte_source.h"
#include "formats/picture.h"

namespace formats::ase {

// Why a file cannot be read, in French: thrown by the parser and the
// compositor, caught by readAseprite.
struct Refusal {
    std::string reason;
};

// What reading one file may cost, beyond its own bytes, in pixels: the frames
// it makes, the cels and tiles it decodes and the pixels compositing draws.
// Each is a few canvases at the largest size the limits take, so that a file
// of a few bytes cannot make the reader run for hours (a thousand frames
// linking one large cel) or take gigabytes (a zlib stream that expands a
// thousandfold).
class Budget {
public:
    explicit Budget(const PictureLimits& limits);
    std::int64_t framePixels() const { return 4 * unit_; }
    // Counts `pixels` decoded or drawn; refuses past the bound.
    void spend(std::int64_t pixels);

private:
    std::int64_t unit_ = 0, left_ = 0;
};

enum class Depth { indexed = 8, grey = 16, rgba = 32 };

inline int bytesPerPixel(Depth depth) { return static_cast<int>(depth) / 8; }

namespace layerFlag {
constexpr int visible = 1, background = 8, reference = 64;
}
namespace headerFlag {
// The layers' opacity field is set; groups are composited on their own, then
// drawn with their opacity.
constexpr std::uint32_t layerOpacity = 1, groupsComposited = 2;
}

enum class LayerType { image = 0, group = 1, tilemap = 2 };

struct Layer {
    std::string name;
    int flags = 0;
    LayerType type = LayerType::image;
    int parent = -1;  // the group it lies in, -1 at the top
    int blendMode = 0;
    int opacity = 255;
    std::uint32_t tileset = 0;  // a tilemap layer's, by its id

    bool has(int flag) const { return (flags & flag) != 0; }
};

// A cel's pixels or tiles as the file holds them.
struct CelContent {
    bool tilemap = false;
    bool compressed = false;
    long width = 0, height = 0;  // pixels, or tiles for a tilemap
    std::string data;
    // A tilemap's tiles: their size in bits and what their bits mean.
    int bitsPerTile = 32;
    std::uint32_t idMask = 0, xFlip = 0, yFlip = 0, diagonalFlip = 0;
};

struct Cel {
    int layer = 0;
    long x = 0, y = 0;
    int opacity = 255;
    int zIndex = 0;
    int content = -1;  // into File::contents, a linked cel's being its target's
};

struct Frame {
    int durationMs = 100;
    std::vector<Cel> cels;
    int palette = 0;  // into File::palettes, shared by the frames that leave it as it was
};

struct Tileset {
    std::uint32_t id = 0;
    long tileWidth = 0, tileHeight = 0, count = 0;
    bool zeroIsEmpty = true;  // else the empty tile is the id mask
    bool external = false;    // its tiles are in another file
    // The tiles one below the other, in the file's own pixels.
    std::string pixels;
};

struct File {
    long width = 0, height = 0;
    Depth depth = Depth::rgba;
    std::uint32_t flags = 0;
    int transparentIndex = 0;
    std::vector<Layer> layers;
    std::vector<Frame> frames;
    std::vector<std::vector<Rgba>> palettes;  // 256 entries at most
    std::vector<CelContent> contents;
    std::vector<Tileset> tilesets;
    std::vector<Tag> tags;
    std::vector<Slice> slices;

    const Tileset* tileset(std::uint32_t id) const;
};

// The file's header and chunks; throws Refusal when the file is broken, cut
// short, or larger than `limits` (the canvas and every cel and tileset,
// checked before any memory is taken for them; the limits' rule holds for the
// canvas alone), or when a frame is in more than 16 tags or a tag's name is
// longer than 255 bytes, or a slice's; or when its slices' keys, one a frame
// each at most, would be more than its frames' pixels.
File parseAseprite(const ByteSource& source, const PictureLimits& limits, Budget& budget);

// "« Ombre »", for messages.
std::string quoted(const std::string& name);

}  // namespace formats::ase
