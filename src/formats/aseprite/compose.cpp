/*
 * Composites the frames of an Aseprite file into RGBA canvases and, for an indexed file, tracks
 * whether each pixel is still a single palette entry. The constructor works out the layer tree
 * once; frame() then orders the cels and draws them on one canvas, or on one canvas for each open
 * group when the file's flags ask for it. A cel goes through draw(), which decodes it, then
 * drawImage or drawTiles, which clip it and pass its visible pixels to put(). Work is charged to a
 * shared Budget, and what cannot be drawn throws a Refusal.
 */
#include "formats/aseprite/compose.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "formats/inflate.h"

namespace formats::ase {

// Pixels lie row by row, and alpha is not multiplied into the colours. indices holds the palette
// entry of each pixel, -1 where nothing is drawn; it stays empty for a file that is not indexed.
// Once exact turns false it stays so, and indices no longer describes the picture.
struct Compositor::Canvas {
    Canvas(long width, long height, bool indexed)
        : width(width), height(height), colours(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}),
          exact(indexed)
    {
        if (indexed) indices.assign(colours.size(), -1);
    }
    long width, height;
    std::vector<Rgba> colours;
    std::vector<std::int16_t> indices;
    bool exact;
};

namespace {

[[noreturn]] void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

// a x b / 255, rounded: the product of two 8-bit opacities.
int mul(int a, int b)
{
    // Division by 255 done with shifts. mul(128, 128): t = 16512, t >> 8 = 64, (64 + 16512) >> 8 =
    // 64. An opacity of 255 gives back the other operand unchanged.
    const int t = a * b + 128;
    return ((t >> 8) + t) >> 8;
}

std::uint8_t toward(int below, int above, int alpha, int total)
{
    // The division drops its fraction towards `below`: from 0 to 200 at 128 of 255 gives 25600 /
    // 255 = 100. With alpha no larger than total, the result stays between the two colours and
    // fits a byte.
    return static_cast<std::uint8_t>(below + (above - below) * alpha / total);
}

// `source` at `opacity` over pixel `at`, Normal blending: the source's
// alpha scaled by the opacity, the colours mixed by the share the source has
// of the alpha they make together. `index` is the palette entry the source
// is, or -1.
template <typename Canvas>
void put(Canvas& canvas, std::size_t at, Rgba source, int opacity, int index)
{
    // An invisible source returns before the index tracking, so it neither changes the pixel nor
    // costs the canvas its exactness.
    const int alpha = mul(source.alpha, opacity);
    if (alpha == 0) return;
    if (canvas.exact) {
        // Still one entry a pixel: the entry drawn whole over anything, or a
        // translucent entry over nothing.
        if (index >= 0 && opacity == 255 && (source.alpha == 255 || canvas.indices[at] < 0))
            canvas.indices[at] = static_cast<std::int16_t>(index);
        else
            canvas.exact = false;
    }
    Rgba& below = canvas.colours[at];
    // The general formula would agree here: total would equal alpha, and each colour would move
    // the whole way to the source's.
    if (below.alpha == 0) {
        below = {source.red, source.green, source.blue, static_cast<std::uint8_t>(alpha)};
        return;
    }
    // Alpha 128 over alpha 128 makes 128 + 128 - 64 = 192, and a red going from 0 to 200 lands on
    // 200 * 128 / 192 = 133. total is never below alpha, which is at least 1 here, so the
    // divisions hold.
    const int total = alpha + below.alpha - mul(below.alpha, alpha);
    below = {toward(below.red, source.red, alpha, total), toward(below.green, source.green, alpha, total),
             toward(below.blue, source.blue, alpha, total), static_cast<std::uint8_t>(total)};
}

// What one pixel in the file's own format is.
struct Pixels {
    Depth depth;
    const std::vector<Rgba>& palette;
    int transparentIndex;  // -1 where every index is drawn (a background layer, no palette)

    // False for a pixel of the transparent index, which is not drawn.
    bool at(const unsigned char* p, Rgba& colour, int& index) const
    {
        index = -1;
        switch (depth) {
        case Depth::rgba: colour = {p[0], p[1], p[2], p[3]}; return true;
        case Depth::grey: colour = {p[0], p[0], p[0], p[1]}; return true;
        case Depth::indexed: break;
        }
        // p[0] runs from 0 to 255, so a transparentIndex of -1 matches nothing and every pixel is
        // drawn.
        if (p[0] == transparentIndex) return false;
        index = p[0];
        // An index past the end of the palette is drawn as opaque black, while the index itself is
        // still reported to put().
        colour = p[0] < palette.size() ? palette[p[0]] : Rgba{0, 0, 0, 255};
        return true;
    }
};

// Where [start, start + length) meets [0, size).
struct Span {
    long first, end;
    long length() const { return end > first ? end - first : 0; }
};
// The sum is taken in 64 bits before clamping. clipped(-3, 8, 10) gives [0, 5); a span wholly
// outside, such as clipped(30, 5, 10), gives [10, 10), whose length is 0.
Span clipped(std::int64_t start, std::int64_t length, long size)
{
    return {static_cast<long>(std::clamp<std::int64_t>(start, 0, size)),
            static_cast<long>(std::clamp<std::int64_t>(start + length, 0, size))};
}

std::uint32_t tileAt(const std::string& tiles, std::size_t index, int bytes)
{
    std::uint32_t v = 0;
    // Tiles are little-endian, so the loop starts from the last byte: the bytes 05 20 read as
    // 0x2005.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(tiles[index * static_cast<std::size_t>(bytes) + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::string blendModeName(int mode)
{
    static const char* const kNames[] = {"Normal",     "Multiply",   "Screen",     "Overlay",    "Darken",
                                         "Lighten",    "Color Dodge", "Color Burn", "Hard Light", "Soft Light",
                                         "Difference", "Exclusion",  "Hue",        "Saturation", "Color",
                                         "Luminosity", "Addition",   "Subtract",   "Divide"};
    if (mode >= 0 && mode < static_cast<int>(std::size(kNames))) return kNames[mode];
    return "inconnu (" + std::to_string(mode) + ")";
}

Compositor::Compositor(const File& file, const std::vector<bool>& drawn, Budget& budget)
    : file_(file), drawn_(drawn), budget_(budget), children_(file.layers.size() + 1), bearsCels_(file.layers.size()),
      celOfLayer_(file.layers.size(), nullptr)
{
    // children_ has one list more than there are layers: the last one, at index `top`, holds the
    // layers without a parent.
    const std::size_t top = file.layers.size();
    std::vector<int> depth(file.layers.size(), 0);
    for (std::size_t i = 0; i < file.layers.size(); ++i) {
        const int parent = file.layers[i].parent;
        children_[parent < 0 ? top : static_cast<std::size_t>(parent)].push_back(static_cast<int>(i));
        // Counts on a parent having a lower index than its children, so that its depth is already
        // known.
        if (parent >= 0) depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        bearsCels_[i] = drawn[i] && file.layers[i].type != LayerType::group;
    }
    // A group comes before the layers in it.
    int deepest = 0;
    // Going backwards, a child is seen before its parent, so one pass carries the mark up the
    // whole chain. With group 0 holding group 1 holding image 2, i = 2 marks 1, then i = 1 marks
    // 0.
    for (std::size_t i = file.layers.size(); i-- > 0;)
        if (bearsCels_[i] && file.layers[i].parent >= 0) {
            bearsCels_[static_cast<std::size_t>(file.layers[i].parent)] = true;
            // In that example deepest is 2, and three canvases are open at once: the top level's
            // and one for each group. The check below weighs their pixels together against the
            // budget.
            deepest = std::max(deepest, depth[i]);
        }
    // Composited on their own, groups take a canvas each, one inside the other.
    if ((file.flags & headerFlag::groupsComposited) &&
        static_cast<std::int64_t>(deepest + 1) * file.width * file.height > budget.framePixels())
        refuse("groupes imbriqués sur " + std::to_string(deepest) + " niveaux : trop de mémoire pour les composer");
}

int Compositor::opacityOf(int layer) const
{
    // Unless the header flag says that layer opacities count, the stored value is ignored and the
    // layer is fully opaque.
    return (file_.flags & headerFlag::layerOpacity) ? file_.layers[static_cast<std::size_t>(layer)].opacity : 255;
}

Composited Compositor::frame(std::size_t index)
{
    const Frame& f = file_.frames[index];
    Canvas canvas(file_.width, file_.height, file_.depth == Depth::indexed);
    if (file_.flags & headerFlag::groupsComposited) {
        // Group by group, every layer looked at.
        budget_.spend(static_cast<std::int64_t>(file_.layers.size()));
        // composeGroups walks layers rather than cels, so it needs to find a layer's cel directly.
        // Only the entries set here are cleared afterwards; one left behind would draw this
        // frame's cel in the next frame.
        for (const Cel& c : f.cels) celOfLayer_[static_cast<std::size_t>(c.layer)] = &c;
        composeGroups(f, canvas);
        for (const Cel& c : f.cels) celOfLayer_[static_cast<std::size_t>(c.layer)] = nullptr;
    } else {
        composeAll(f, canvas);
    }
    return {std::move(canvas.colours), std::move(canvas.indices), canvas.exact};
}

namespace {

// What is drawn, in the order it is drawn: by its layer's index moved by the
// cel's z-index, and on a tie the cel of the lower z-index first.
struct Item {
    int layer;
    int zIndex;
    const Cel* cel;  // none for a group
    bool operator<(const Item& b) const
    {
        // Layer 2 with z-index 1 and layer 3 with z-index 0 both come to 3: the cel of layer 3 has
        // the lower z-index and is drawn first, so that of layer 2 ends up above it.
        const int order = layer + zIndex, other = b.layer + b.zIndex;
        return order < other || (order == other && zIndex < b.zIndex);
    }
};

}  // namespace

// Draws on a single canvas, ignoring the group structure: group opacities and blend modes play no
// part on this path.
void Compositor::composeAll(const Frame& frame, Canvas& canvas)
{
    std::vector<Item> items;
    for (const Cel& c : frame.cels)
        if (drawn_[static_cast<std::size_t>(c.layer)]) items.push_back({c.layer, c.zIndex, &c});
    std::stable_sort(items.begin(), items.end());
    for (const Item& item : items) draw(*item.cel, frame, canvas);
}

// Walks the tree depth first. A group met among the items opens a level with an empty canvas; when
// its items run out, that canvas is blended into the level beneath. `top` is moved into the first
// level and moved back at the end.
void Compositor::composeGroups(const Frame& frame, Canvas& top)
{
    // The groups open, the top level first, each with its canvas and what is
    // left to draw into it: a list of their own rather than the call stack,
    // which a file's nesting would overflow at some thousands of levels.
    struct Level {
        int group;  // -1 for the top level
        std::vector<Item> items;
        std::size_t next;
        Canvas canvas;
    };
    // Lists what one group draws directly, sorted; -1 stands for the top level. Groups with no
    // drawn layer in them are left out and so never take a canvas, and a layer without a cel in
    // this frame adds nothing. A z-index orders a cel among its siblings only, groups counting as
    // 0.
    const auto itemsOf = [&](int group) {
        std::vector<Item> items;
        for (const int child : children_[group < 0 ? file_.layers.size() : static_cast<std::size_t>(group)]) {
            if (!bearsCels_[static_cast<std::size_t>(child)]) continue;
            if (file_.layers[static_cast<std::size_t>(child)].type == LayerType::group) {
                items.push_back({child, 0, nullptr});
                continue;
            }
            if (const Cel* cel = celOfLayer_[static_cast<std::size_t>(child)]) items.push_back({child, cel->zIndex, cel});
        }
        std::stable_sort(items.begin(), items.end());
        return items;
    };
    std::vector<Level> open;
    open.push_back({-1, itemsOf(-1), 0, std::move(top)});
    for (;;) {
        Level& level = open.back();
        if (level.next < level.items.size()) {
            // Copied, and next advanced, before a group is opened: the push_back below may move
            // the levels in memory and leave `level` dangling, which is why that branch goes
            // straight back to the top of the loop.
            const Item item = level.items[level.next++];
            if (item.cel) {
                draw(*item.cel, frame, level.canvas);
                continue;
            }
            const Layer& l = file_.layers[static_cast<std::size_t>(item.layer)];
            if (l.blendMode != 0)
                refuse("le groupe " + quoted(l.name) + " est en mode de fusion " + blendModeName(l.blendMode) +
                       " : seul le mode Normal est pris en charge");
            // Tracks indices only if the enclosing canvas is still exact; otherwise they could no
            // longer be of use.
            Canvas inner(level.canvas.width, level.canvas.height, level.canvas.exact);
            open.push_back({item.layer, itemsOf(item.layer), 0, std::move(inner)});
            continue;
        }
        if (open.size() == 1) break;
        // A group drawn whole goes onto the canvas of the one it lies in, at its opacity.
        const Level done = std::move(level);
        // The finished level has been moved out first, since popping destroys it; only then is
        // back() the enclosing level.
        open.pop_back();
        Canvas& below = open.back().canvas;
        budget_.spend(static_cast<std::int64_t>(below.width) * below.height);
        // A group that is not exact passes -1, which also keeps its possibly empty indices from
        // being read. The first visible pixel it puts then ends the exactness of the canvas below.
        const int opacity = opacityOf(done.group);
        for (std::size_t i = 0; i < done.canvas.colours.size(); ++i)
            put(below, i, done.canvas.colours[i], opacity, done.canvas.exact ? done.canvas.indices[i] : -1);
    }
    top = std::move(open.back().canvas);
}

void Compositor::draw(const Cel& cel, const Frame& frame, Canvas& canvas)
{
    const Layer& l = file_.layers[static_cast<std::size_t>(cel.layer)];
    // Checked before decoding, so a refused layer costs no inflating.
    if (l.blendMode != 0)
        refuse("le calque " + quoted(l.name) + " est en mode de fusion " + blendModeName(l.blendMode) +
               " : seul le mode Normal est pris en charge");
    const CelContent& content = file_.contents[static_cast<std::size_t>(cel.content)];
    // May refer to scratch_, which a later decoded() call can overwrite: the bytes are to be used
    // up before the next cel.
    const std::string& bytes = decoded(cel, frame);
    if (content.tilemap) drawTiles(cel, content, bytes, frame, canvas);
    else drawImage(cel, content, bytes, frame, canvas);
}

// Returns the content's raw bytes from one of four places: the file itself when they are not
// compressed, the cache, a fresh cache entry, or scratch_. `frame` must be an element of
// file_.frames, not a copy, because the error message derives its number from its address.
const std::string& Compositor::decoded(const Cel& cel, const Frame& frame)
{
    const int index = cel.content;
    const CelContent& content = file_.contents[static_cast<std::size_t>(index)];
    if (!content.compressed) return content.data;
    // Keyed by content, so cels sharing one inflate it once while it is kept, and a hit spends no
    // budget for decoding.
    if (const auto found = decoded_.find(index); found != decoded_.end()) return found->second;
    const std::int64_t pixels = static_cast<std::int64_t>(content.width) * content.height;
    // Spent before inflating, so a content too large for the budget is not expanded first.
    budget_.spend(pixels);
    const int bytes = content.tilemap ? content.bitsPerTile / 8 : bytesPerPixel(file_.depth);
    Inflated out = inflateExactly(content.data, static_cast<std::size_t>(pixels * bytes));
    if (out.refusal)
        refuse("le cel du calque " + quoted(file_.layers[static_cast<std::size_t>(cel.layer)].name) + " dans l'image " +
               std::to_string(&frame - file_.frames.data()) + " : " + *out.refusal);
    // The cache holds at most framePixels() pixels in all. A content that would go past this is
    // inflated again each time it is needed.
    if (keptPixels_ + pixels > budget_.framePixels()) {
        scratch_ = std::move(out.bytes);
        return scratch_;
    }
    keptPixels_ += pixels;
    return decoded_[index] = std::move(out.bytes);
}

void Compositor::drawImage(const Cel& cel, const CelContent& content, const std::string& bytes, const Frame& frame,
                           Canvas& canvas)
{
    const Layer& l = file_.layers[static_cast<std::size_t>(cel.layer)];
    const Pixels pixels{file_.depth, file_.palettes[static_cast<std::size_t>(frame.palette)],
                        l.has(layerFlag::background) ? -1 : file_.transparentIndex};
    // Clipping comes before the spending: a cel hanging off the canvas pays only for the part that
    // shows, and one wholly outside pays nothing.
    const Span xs = clipped(cel.x, content.width, canvas.width), ys = clipped(cel.y, content.height, canvas.height);
    if (xs.length() == 0 || ys.length() == 0) return;
    budget_.spend(static_cast<std::int64_t>(xs.length()) * ys.length());
    // Both opacities are folded into one factor: 128 and 128 give 64.
    const int opacity = mul(cel.opacity, opacityOf(cel.layer));
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel(file_.depth));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    Rgba colour;
    int index = 0;
    for (long y = ys.first; y < ys.end; ++y) {
        // Starts at the first visible pixel of the row. With cel.x = -3, cel.y = 0, a content 8
        // wide and 4 bytes a pixel, row 2 starts at (2 * 8 + 3) * 4 = 76.
        const unsigned char* p = data + (static_cast<std::size_t>(y - cel.y) * static_cast<std::size_t>(content.width) +
                                         static_cast<std::size_t>(xs.first - cel.x)) * step;
        for (long x = xs.first; x < xs.end; ++x, p += step)
            if (pixels.at(p, colour, index))
                put(canvas, static_cast<std::size_t>(y * canvas.width + x), colour, opacity, index);
    }
}

// Draws a tilemap, where each entry holds a tile number and flip bits, by visiting only the tiles
// that can touch the canvas and clipping each of them.
void Compositor::drawTiles(const Cel& cel, const CelContent& content, const std::string& tiles, const Frame& frame,
                           Canvas& canvas)
{
    const Layer& l = file_.layers[static_cast<std::size_t>(cel.layer)];
    const Tileset& set = *file_.tileset(l.tileset);
    if (set.external) refuse("le calque " + quoted(l.name) + " prend ses tuiles dans un autre fichier");
    const Pixels pixels{file_.depth, file_.palettes[static_cast<std::size_t>(frame.palette)],
                        l.has(layerFlag::background) ? -1 : file_.transparentIndex};
    const int opacity = mul(cel.opacity, opacityOf(cel.layer));
    const long tw = set.tileWidth, th = set.tileHeight;
    // Also guards the divisions by the tile size that follow.
    if (tw == 0 || th == 0) return;
    // The columns and rows of tiles that meet the canvas.
    const auto firstOf = [](long start, long tile) { return start >= 0 ? 0 : -start / tile; };
    // firstOf rounds down and endOf rounds up, keeping partly visible tiles. For 16-pixel tiles
    // starting at -40, firstOf gives 2, whose tile covers -8 to 7. For a start of -10 on a canvas
    // of 100, endOf gives 125 / 16 = 7, so tile 6, from 86 to 101, is the last. A start beyond the
    // canvas clamps to 0 and draws nothing.
    const auto endOf = [](long start, long tile, long count, long size) {
        return std::clamp<std::int64_t>((static_cast<std::int64_t>(size) - start + tile - 1) / tile, 0, count);
    };
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel(file_.depth));
    const auto* tileset = reinterpret_cast<const unsigned char*>(set.pixels.data());
    Rgba colour;
    int index = 0;
    for (std::int64_t row = firstOf(cel.y, th); row < endOf(cel.y, th, content.height, canvas.height); ++row)
        for (std::int64_t column = firstOf(cel.x, tw); column < endOf(cel.x, tw, content.width, canvas.width);
             ++column) {
            const std::uint32_t value =
                tileAt(tiles, static_cast<std::size_t>(row * content.width + column), content.bitsPerTile / 8);
            const std::uint32_t id = value & content.idMask;
            // An empty tile is either number 0 or the number with every mask bit set, depending on
            // the tileset. It is skipped before the range check, which could otherwise refuse it.
            if (set.zeroIsEmpty ? id == 0 : id == content.idMask) continue;
            if (id >= static_cast<std::uint32_t>(set.count))
                refuse("le calque " + quoted(l.name) + " pose la tuile " + std::to_string(id) +
                       ", son jeu de tuiles n'en a que " + std::to_string(set.count));
            const bool flipX = value & content.xFlip, flipY = value & content.yFlip,
                       diagonal = value & content.diagonalFlip;
            // Swapping the coordinates only works in a square: in an 8x16 tile, v can reach 15,
            // past the width it would become an offset in.
            if (diagonal && tw != th)
                refuse("le calque " + quoted(l.name) + " retourne en diagonale une tuile de " + std::to_string(tw) +
                       "x" + std::to_string(th) + ", qui n'est pas carrée");
            const std::int64_t left = cel.x + column * tw, top = cel.y + row * th;
            const Span xs = clipped(left, tw, canvas.width), ys = clipped(top, th, canvas.height);
            budget_.spend(static_cast<std::int64_t>(xs.length()) * ys.length());
            for (long y = ys.first; y < ys.end; ++y)
                for (long x = xs.first; x < xs.end; ++x) {
                    // The diagonal flip first, then the horizontal and the vertical ones.
                    long u = x - static_cast<long>(left), v = y - static_cast<long>(top);
                    // The loop goes from canvas pixel back to tile pixel, so the flips are undone
                    // in reverse order, the diagonal last. In a 16x16 tile with flipX and
                    // diagonal, canvas corner (0, 0) becomes (15, 0), then (0, 15): the tile's
                    // bottom left pixel.
                    if (flipX) u = tw - 1 - u;
                    if (flipY) v = th - 1 - v;
                    if (diagonal) std::swap(u, v);
                    // Tiles follow one another in the set, each row by row: tile 3 of a 16x16 set
                    // starts at pixel 3 * 256 = 768.
                    const unsigned char* p =
                        tileset + (static_cast<std::size_t>(id) * static_cast<std::size_t>(th * tw) +
                                   static_cast<std::size_t>(v * tw + u)) * step;
                    if (pixels.at(p, colour, index))
                        put(canvas, static_cast<std::size_t>(y * canvas.width + x), colour, opacity, index);
                }
        }
}

}  // namespace formats::ase
