/*
 * Builds sprites in memory as plain descriptions: layers first, then frames whose cels name their
 * layer by its position in the layer list, groups included. Inserting or reordering a layer
 * therefore means renumbering the cels. Most builders are fixed pictures small enough to work out
 * by hand; the later ones take counts, so the same shape can be made small or very large. The two
 * collecting functions call the builders afresh and pair each sprite with a name.
 */
#include "aseprite_fixtures.h"

namespace fixtures {

using asefile::Cel;
using asefile::CelKind;
using asefile::Colour;
using asefile::Depth;
using asefile::Image;
using asefile::Layer;
using asefile::LayerType;
using asefile::Sprite;

Image solid(int width, int height, Colour colour)
{
    return asefile::rgba(width, height, [&](int, int) { return colour; });
}

// Components must stay within a byte, which holds for x and y up to 5, where red and green reach
// 220; at 6 they would wrap. Pixel (2, 1) gives {100, 60, 150}.
Colour pattern(int x, int y)
{
    return {static_cast<std::uint8_t>(40 * x + 20), static_cast<std::uint8_t>(40 * y + 20),
            static_cast<std::uint8_t>(100 + 10 * (x + 3 * y)), 255};
}

Sprite layered()
{
    Sprite s{.width = 6, .height = 5};
    // A layer belongs to the nearest group before it that is one level up. "Visible" is switched
    // on itself, so only its group's hidden state keeps it out.
    s.layers = {{.name = "Fond", .background = true},
                {.name = "Perso", .type = LayerType::group},
                {.name = "Corps", .childLevel = 1},
                {.name = "Cache", .childLevel = 1, .visible = false},
                {.name = "Sous-groupe", .type = LayerType::group, .childLevel = 1},
                {.name = "Yeux", .childLevel = 2},
                {.name = "Masqué", .type = LayerType::group, .visible = false},
                {.name = "Visible", .childLevel = 1}};
    s.frames.resize(1);
    // Cels go to layers 0, 2, 3, 5 and 7, as 1, 4 and 6 are groups. The hidden ones cover the
    // whole canvas, so showing either by mistake would be plain to see. Yellow at (2, 1) lies on
    // the red square and hides one of its four pixels.
    s.frames[0].cels = {{.layer = 0, .kind = CelKind::raw, .image = solid(6, 5, kBlue)},
                        {.layer = 2, .x = 1, .y = 1, .image = solid(2, 2, kRed)},
                        {.layer = 3, .image = solid(6, 5, kGreen)},
                        {.layer = 5, .x = 2, .y = 1, .image = solid(1, 1, kYellow)},
                        {.layer = 7, .image = solid(6, 5, kWhite)}};
    return s;
}

Sprite positions()
{
    Sprite s{.width = 4, .height = 4};
    s.layers = {{.name = "A"}, {.name = "B"}, {.name = "C"}, {.name = "D"}};
    s.frames.resize(1);
    // Of "A" only the pattern's last column is on the canvas: (0, 0) shows pattern(2, 1) and (0,
    // 1) shows pattern(2, 2). "B" keeps the first two pixels of its top row, at (2, 3) and (3, 3).
    // The other two cels are wholly outside.
    s.frames[0].cels = {{.layer = 0, .x = -2, .y = -1, .image = asefile::rgba(3, 3, pattern)},
                        {.layer = 1, .x = 2, .y = 3, .image = asefile::rgba(3, 2, pattern)},
                        {.layer = 2, .x = 10, .y = 10, .image = solid(2, 2, kRed)},
                        {.layer = 3, .x = -40, .y = 0, .image = solid(2, 2, kRed)}};
    return s;
}

Sprite linked()
{
    Sprite s{.width = 4, .height = 4};
    s.layers = {{.name = "Fond"}, {.name = "Balle"}};
    s.frames.resize(3);
    // This assigns the whole cel list, so the ball's cels have to be pushed after it.
    for (int i = 0; i < 3; ++i) s.frames[static_cast<std::size_t>(i)].cels = {{.layer = 0, .x = i, .y = 3, .image = solid(1, 1, kGreen)}};
    s.frames[0].cels.push_back({.layer = 1, .x = 1, .image = solid(2, 2, kRed)});
    s.frames[1].cels.push_back({.layer = 1, .x = 1, .kind = CelKind::linked, .linkedFrame = 0});
    // Links to a cel that is itself a link, so finding the image takes two steps: frame 2 to 1,
    // then 1 to 0.
    s.frames[2].cels.push_back({.layer = 1, .x = 1, .kind = CelKind::linked, .linkedFrame = 1});
    return s;
}

Sprite zIndex()
{
    Sprite s{.width = 3, .height = 1};
    s.layers = {{.name = "L0"}, {.name = "L1"}, {.name = "L2"}};
    const Image l0 = asefile::rgba(3, 1, [](int x, int) { return x == 1 ? kNone : kRed; });
    const Image l1 = solid(2, 1, kGreen), l2 = solid(2, 1, kBlue);
    s.frames.resize(2);
    // Layer index plus z-index ties L0 (0 + 2) with L2 (2 + 0), and the higher z-index goes on
    // top, so L0 is drawn last. Its gap at x 1 lets L2's blue through.
    s.frames[0].cels = {{.layer = 0, .zIndex = 2, .image = l0}, {.layer = 1, .image = l1}, {.layer = 2, .x = 1, .image = l2}};
    // Here L2 (2 - 2) ties with L0 (0 + 0), and its lower z-index puts it underneath.
    s.frames[1].cels = {{.layer = 0, .image = l0}, {.layer = 1, .image = l1}, {.layer = 2, .x = 1, .zIndex = -2, .image = l2}};
    return s;
}

// Entry 1 is an opaque red although the sprites using this palette name it as transparent, so a
// background showing it as red can be told from a layer leaving a hole.
std::vector<Colour> palette() { return {{0, 0, 0, 255}, kRed, kGreen, kBlue, {255, 255, 255, 100}}; }

Sprite indexedSprite()
{
    Sprite s{.width = 4, .height = 2, .depth = Depth::indexed, .transparentIndex = 1, .palette = palette()};
    s.layers = {{.name = "Fond", .background = true}, {.name = "Dessus"}};
    // Both 1s are holes onto the background, while 0 is opaque black, which catches code that
    // takes index 0 as the transparent one.
    const int top[] = {1, 3, 1, 0};
    s.frames.resize(1);
    s.frames[0].cels = {{.layer = 0, .image = asefile::indexed(4, 2, [](int x, int y) { return x + y == 0 ? 2 : 1; })},
                        {.layer = 1, .y = 1, .image = asefile::indexed(4, 1, [&](int x, int) { return top[x]; })}};
    return s;
}

Sprite indexedHoles()
{
    Sprite s{.width = 3, .height = 1, .depth = Depth::indexed, .transparentIndex = 1, .palette = palette()};
    s.layers = {{.name = "Dessus"}};
    // With no background beneath, index 1 leaves its pixel empty and index 4 keeps its alpha of
    // 100.
    const int row[] = {1, 2, 4};
    s.frames.resize(1);
    s.frames[0].cels = {{.layer = 0, .image = asefile::indexed(3, 1, [&](int x, int) { return row[x]; })}};
    return s;
}

Sprite greySprite()
{
    Sprite s{.width = 3, .height = 1, .depth = Depth::grey};
    s.layers = {{.name = "Fond", .background = true}, {.name = "Dessus"}};
    const int levels[] = {10, 128, 250};
    s.frames.resize(1);
    // Each pixel is a level and an alpha. The result is 10, 200, 250: the upper cel hides 128, and
    // its clear second pixel leaves 250 alone.
    s.frames[0].cels = {
        {.layer = 0, .image = asefile::grey(3, 1, [&](int x, int) { return std::pair(levels[x], 255); })},
        {.layer = 1, .x = 1, .image = asefile::grey(2, 1, [](int x, int) { return x == 0 ? std::pair(200, 255) : std::pair(0, 0); })}};
    return s;
}

Sprite tilemap()
{
    Sprite s{.width = 11, .height = 7};
    const Image empty = solid(3, 3, kNone), shape = asefile::rgba(3, 3, pattern), green = solid(3, 3, kGreen);
    // The ids 7 and 9 differ from the tilesets' positions, 0 and 1, so looking one up by position
    // would fail.
    s.tilesets = {{.id = 7, .tileWidth = 3, .tileHeight = 3, .tiles = {empty, shape, green}},
                  {.id = 9, .tileWidth = 3, .tileHeight = 3, .tiles = {shape, green}, .zeroIsEmpty = false, .name = "Autres"}};
    s.layers = {{.name = "Carte", .type = LayerType::tilemap, .tileset = 7},
                {.name = "Carte16", .type = LayerType::tilemap, .tileset = 9}};
    constexpr std::uint32_t X = 0x80000000, Y = 0x40000000, D = 0x20000000;
    // Four by two tiles of 3x3 make 12x6 pixels. Placed at (-1, 1), they lose their first column
    // and end exactly at the canvas's right and bottom edges.
    asefile::Tilemap wide{.columns = 4, .rows = 2, .tiles = {1, 1 | X, 1 | Y, 1 | D, 1 | X | Y, 1 | D | X, 0, 2}};
    // Sixteen-bit tiles need their own masks, as the flags sit lower. The first entry is tile 0
    // flipped vertically, which must still be drawn because this tileset has zeroIsEmpty off.
    asefile::Tilemap narrow{.columns = 3, .rows = 1, .bitsPerTile = 16, .idMask = 0x1fff, .xFlip = 0x8000,
                            .yFlip = 0x4000, .diagonalFlip = 0x2000, .tiles = {0 | 0x4000, 0x1fff, 1}};
    s.frames.resize(2);
    s.frames[0].cels = {{.layer = 0, .x = -1, .y = 1, .kind = CelKind::tilemap, .tilemap = wide}};
    s.frames[1].cels = {{.layer = 1, .kind = CelKind::tilemap, .tilemap = narrow}};
    return s;
}

Sprite tagged()
{
    Sprite s{.width = 2, .height = 2, .speed = 70};
    s.layers = {{.name = "Perso"}};
    const Colour colours[] = {kRed, kGreen, kBlue, kYellow};
    // Matched to the colours by position. 65535 is the most a 16-bit duration holds.
    const int durations[] = {50, 0, 120, 65535};
    for (int i = 0; i < 4; ++i)
        s.frames.push_back({.durationMs = durations[i], .cels = {{.image = solid(2, 2, colours[i])}}});
    // The tags overlap on purpose of coverage: frame 1 is in "marche", "retour" and "va-et-vient"
    // at once.
    s.tags = {{.name = "marche", .from = 0, .to = 1},
              {.name = "saut", .from = 2, .to = 3, .direction = 2, .repeat = 3},
              {.name = "retour", .from = 1, .to = 3, .direction = 1, .repeat = 1},
              {.name = "va-et-vient", .from = 0, .to = 3, .direction = 3}};
    return s;
}

Sprite sliced()
{
    Sprite s{.width = 8, .height = 6};
    s.layers = {{.name = "Perso"}};
    for (int i = 0; i < 3; ++i) s.frames.push_back({.cels = {{.x = 2, .y = 1, .image = solid(3, 2, kRed)}}});
    // A key holds until the next one, so "Hero Hit" keeps its first box at frame 1 and changes at
    // frame 2. "Cadre" has two keys but never moves, so counting keys does not tell whether a
    // slice is still.
    s.slices = {{.name = "Hero Hit", .keys = {{.x = 2, .y = 1, .width = 3, .height = 2}, {.frame = 2, .x = 3, .y = 1, .width = 2, .height = 2}}},
                {.name = "Pied", .pivot = true, .keys = {{.x = 2, .y = 1, .width = 3, .height = 2, .pivotX = 1, .pivotY = 2}}},
                {.name = "Cadre",
                 .nineSlice = true,
                 .keys = {{.x = 2, .y = 1, .width = 3, .height = 2, .centreX = 1, .centreWidth = 1, .centreHeight = 2},
                          {.frame = 1, .x = 2, .y = 1, .width = 3, .height = 2, .centreX = 1, .centreWidth = 1, .centreHeight = 2}},
                 .text = "bouton"}};
    return s;
}

Sprite groupOpacity(bool composited)
{
    Sprite s{.width = 2, .height = 1, .groupsComposited = composited};
    s.layers = {{.name = "Fond"},
                {.name = "Groupe", .type = LayerType::group, .opacity = 128},
                {.name = "A", .childLevel = 1},
                {.name = "B", .childLevel = 1}};
    s.frames.resize(1);
    // When the group is composited first, B covers A inside it, and pixel 1 comes out as red at
    // about half strength over black, near (110, 15, 20). Applying the opacity to A and B one by
    // one would let some of A's white through.
    s.frames[0].cels = {{.layer = 0, .image = solid(2, 1, {0, 0, 0, 255})},
                        {.layer = 2, .image = solid(2, 1, kWhite)},
                        {.layer = 3, .x = 1, .image = solid(1, 1, kRed)}};
    return s;
}

std::vector<std::pair<std::string, Sprite>> all()
{
    return {{"layered", layered()},           {"positions", positions()},
            {"linked", linked()},             {"z-index", zIndex()},
            {"indexed", indexedSprite()},     {"indexed-holes", indexedHoles()},
            {"grey", greySprite()},           {"tilemap", tilemap()},
            {"tagged", tagged()},             {"group-opacity", groupOpacity(true)},
            {"group-flat", groupOpacity(false)}, {"sliced", sliced()}};
}

Sprite nestedGroups(int groups, int layers, bool composited)
{
    Sprite s{.width = 1, .height = 1, .groupsComposited = composited};
    // Group number n sits at level n, so each is the child of the one before.
    for (int level = 0; level < groups; ++level)
        s.layers.push_back({.name = "G" + std::to_string(level), .type = LayerType::group, .childLevel = level});
    for (int i = 0; i < layers; ++i) s.layers.push_back({.name = "P" + std::to_string(i), .childLevel = groups});
    s.frames.resize(1);
    // The groups take indices 0 to groups - 1, so index `groups` is "P0". This needs at least one
    // image layer.
    s.frames[0].cels = {{.layer = groups, .image = solid(1, 1, kWhite)}};
    return s;
}

// Red holds the frame's low byte and green the next one, so colours stay distinct up to frame
// 65535. Frame 300 gives {44, 1, 200, 255}.
Colour paletteFrameColour(int frame)
{
    return {static_cast<std::uint8_t>(frame), static_cast<std::uint8_t>(frame >> 8), 200, 255};
}

Sprite paletteFrames(int frames, std::uint32_t size)
{
    Sprite s{.width = 1, .height = 1, .depth = Depth::indexed};
    s.layers = {{.name = "Fond"}};
    for (int i = 0; i < frames; ++i)
        s.frames.push_back({.cels = {{.kind = CelKind::raw, .image = asefile::indexed(1, 1, [](int, int) { return 1; })}},
                            .extraChunks = {asefile::paletteChunk({paletteFrameColour(i)}, asefile::PaletteChunk::current, 1, size)}});
    return s;
}

Sprite manyTags(int frames, int tags)
{
    Sprite s{.width = 1, .height = 1};
    s.layers = {{.name = "Perso"}};
    // At least one frame is needed, both for the cel set just below and for the remainder in the
    // tag loop.
    s.frames.resize(static_cast<std::size_t>(frames));
    s.frames[0].cels = {{.image = solid(1, 1, kWhite)}};
    for (std::size_t i = 1; i < s.frames.size(); ++i) s.frames[i].cels = {{.kind = CelKind::linked}};
    // Tags wrap round the frames: with 8 frames and 32 tags, each frame gets four, and tag 9 lands
    // on frame 1.
    for (int i = 0; i < tags; ++i) s.tags.push_back({.name = "marche", .from = i % frames, .to = i % frames});
    return s;
}

Sprite manySlices(int frames, int slices)
{
    Sprite s = manyTags(frames, 0);
    for (int i = 0; i < slices; ++i) {
        asefile::Slice slice{.name = "coup", .nineSlice = i % 2 == 0, .pivot = true};
        // Slice i starts at frame i % frames and has a key every second frame: with 8 frames,
        // slice 3 has keys at 3, 5 and 7. Both x and the pivot depend on k, so no two keys of a
        // slice are alike.
        for (int k = i % frames; k < frames; k += 2)
            slice.keys.push_back({.frame = static_cast<std::uint32_t>(k), .x = k, .width = 1, .height = 1, .pivotX = -k});
        s.slices.push_back(slice);
    }
    return s;
}

std::vector<std::pair<std::string, Sprite>> hostile()
{
    // Small counts that still ask for a lot: the palette case stores 12 colours but declares 12 x
    // 65536 = 786432 entries, and the 64 slices carry 160 keys between them.
    return {{"deep-groups", nestedGroups(30, 1, true)},
            {"nested-layers", nestedGroups(12, 12, false)},
            {"palette-frames", paletteFrames(12, 65536)},
            {"many-tags", manyTags(8, 32)},
            {"many-slices", manySlices(8, 64)}};
}

}  // namespace fixtures
