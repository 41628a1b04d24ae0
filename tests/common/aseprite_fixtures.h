// The Aseprite sprites the reader's tests draw, each said pixel by pixel
// here, so that a test can paint what the editor would show by simple means;
// the fuzzer's seeds are these same files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "aseprite_writer.h"

namespace fixtures {

inline constexpr asefile::Colour kRed{220, 30, 40, 255}, kGreen{30, 200, 60, 255}, kBlue{40, 60, 230, 255},
    kYellow{240, 220, 20, 255}, kWhite{255, 255, 255, 255}, kNone{0, 0, 0, 0};

asefile::Image solid(int width, int height, asefile::Colour colour);
// A colour for each pixel of a 3x3 tile or of a small cel, so that no flip or
// shift of it goes unseen: {40x + 20, 40y + 20, 100 + 10(x + 3y)}.
asefile::Colour pattern(int x, int y);

// 6x5 RGBA, one frame. "Fond" (background, a raw cel of blue over the whole
// canvas), then the group "Perso" of "Corps" (red 2x2 at 1,1), "Cache"
// (hidden, green over the whole canvas) and the group "Sous-groupe" of
// "Yeux" (yellow 1x1 at 2,1); then the hidden group "Masqué" of "Visible"
// (white over the whole canvas).
asefile::Sprite layered();

// 4x4 RGBA, one frame: "A", the pattern 3x3 at (-2,-1); "B", the pattern
// 3x2 at (2,3); "C" and "D", red 2x2 cels at (10,10) and (-40,0).
asefile::Sprite positions();

// 4x4 RGBA, three frames. "Fond": green 1x1 at (i,3) in frame i. "Balle": red
// 2x2 at (1,0) in frame 0, a cel linked to frame 0 in frame 1 and one linked
// to frame 1 in frame 2.
asefile::Sprite linked();

// 8x6 RGBA, three frames of a red 3x2 cel at (2,1) on "Perso", and three
// slices: "Hero Hit", 3x2 at (2,1) from frame 0 and 2x2 at (3,1) from frame
// 2; "Pied", 3x2 at (2,1) with its pivot at (1,2); "Cadre", a 9-slice 3x2 at
// (2,1) whose centre is 1x2 at (1,0), given again unchanged at frame 1, with
// the text "bouton".
asefile::Sprite sliced();

// 3x1 RGBA, layers "L0", "L1", "L2". L0: red at x 0 and 2 (nothing at 1),
// L1: green at 0 and 1, L2: blue at 1 and 2. Frame 0: z-index +2 on L0, the
// others 0 (drawn L1, L2, L0: red, blue, red); frame 1: -2 on L2 (drawn L2,
// L0, L1: green, green, red).
asefile::Sprite zIndex();

// The indexed sprites' palette: 0 black, 1 red, 2 green, 3 blue, 4 white at
// alpha 100. Their transparent index is 1.
std::vector<asefile::Colour> palette();

// 4x2 indexed: "Fond" (background) all 1 but 2 at (0,0); "Dessus" indices
// 1 3 1 0 on the bottom row. Shows 2 1 1 1 / 1 3 1 0.
asefile::Sprite indexedSprite();

// 3x1 indexed, no background: "Dessus" indices 1 (transparent), 2, 4 (the
// translucent white, over nothing).
asefile::Sprite indexedHoles();

// 3x1 grey: "Fond" (10, 255) (128, 255) (250, 255); "Dessus" 2x1 at x 1:
// (200, 255), (0, 0).
asefile::Sprite greySprite();

// RGBA 11x7, two frames. The tileset 7 of 3x3 tiles: 0 empty, 1 the
// pattern, 2 green. Frame 0: "Carte" at (-1,1), 4x2 tiles of 32 bits:
//   1, 1+X, 1+Y, 1+D / 1+X+Y, 1+D+X, 0, 2.
// The tileset 9, whose tile 0 is a tile and whose empty one is the id mask:
// 0 the pattern, 1 green. Frame 1: "Carte16" at (0,0), 3x1 tiles of 16 bits
// (id 0x1fff, X 0x8000, Y 0x4000, D 0x2000): 0+Y, empty, 1.
asefile::Sprite tilemap();

// 2x2 RGBA, four frames of a 2x2 cel each: red, green, blue, yellow, lasting
// 50, 0 (the header's 70), 120 and 65535 ms. Tags "marche" 0-1 forward,
// "saut" 2-3 ping-pong 3 times, "retour" 1-3 reverse once, "va-et-vient" 0-3
// ping-pong reverse.
asefile::Sprite tagged();

// 2x1 RGBA: "Fond" black over all, then the group "Groupe" at opacity 128
// of "A" (white over all) and "B" (red 1x1 at x 1). Groups composited on
// their own (header flag 2) or not.
asefile::Sprite groupOpacity(bool composited);

// Every fixture above, named, for the fuzzer's seeds.
std::vector<std::pair<std::string, asefile::Sprite>> all();

// Shapes that no editor saves but a few bytes make, at any count.

// 1x1 RGBA: `groups` groups, each in the one before ("G0" at the top, "G1" in
// it...), then `layers` image layers in the deepest ("P0", "P1"...), of which
// P0 alone has a cel, white. Groups composited on their own (header flag 2)
// or not.
asefile::Sprite nestedGroups(int groups, int layers, bool composited);

// 1x1 indexed, `frames` frames, each with a cel of index 1 and a palette
// chunk of its own that makes the palette `size` entries long and entry 1
// paletteFrameColour(frame).
asefile::Sprite paletteFrames(int frames, std::uint32_t size);
asefile::Colour paletteFrameColour(int frame);

// 1x1 RGBA, `frames` frames of white and `tags` tags all called "marche",
// tag i over frame i % frames alone.
asefile::Sprite manyTags(int frames, int tags);
// The same with `slices` slices, each with keys every other frame, a pivot,
// and every other one a 9-slice centre.
asefile::Sprite manySlices(int frames, int slices);

// The shapes above at a few KB each, named: seeds of the fuzzer, which grows
// and breaks them.
std::vector<std::pair<std::string, asefile::Sprite>> hostile();

}  // namespace fixtures
