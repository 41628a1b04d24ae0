// Aseprite files (.aseprite, .ase), read from the format's public
// description: every frame composited as the editor shows it, with each
// frame's duration and the tags.
//
// What is drawn: the image and tilemap layers that are visible, each with
// every group above it (with a LayerChoice, the named layers and groups
// whatever the editor shows, and the layers in a named group that are
// visible in it; reference layers never), their cels raw, zlib-compressed or
// linked, at any position (what lies past the canvas is cut), in the order of
// their layers moved by each cel's z-index. Normal blending only, at the
// cel's opacity times the layer's (when the header says the layers' is
// set); groups composited on their own first, then drawn at their opacity,
// when the header says so. In an indexed sprite the transparent index is not
// drawn but on background layers; tiles may be flipped (the diagonal flip
// first, then the horizontal and the vertical ones). The palette is the
// 0x2019 chunks', else the old 0x0004 and 0x0011 ones'; it may change from
// a frame on, and keeps its first 256 entries, all that an indexed pixel can
// be. Slices are read with their keys and their user data's text; the other
// user data, the colour profile and cel extras change nothing of what is
// drawn and are skipped.
//
// The frames are indexed pictures, their indices the sprite's palette and
// their table that palette in force in the frame, when the sprite is indexed
// and every pixel of every frame is one entry drawn whole: empty pixels take
// the transparent index, whose entry is then made transparent (so no frame
// may draw that index as well). Else they are colours with their alpha,
// empty pixels transparent black. The animation's kind says which.
#pragma once

#include <string_view>

#include "formats/animation.h"
#include "formats/byte_source.h"
#include "formats/picture.h"

namespace formats {

// Whether `head`, the first bytes of a file (6 at least), holds the magic
// number of an Aseprite header (0xA5E0 at offset 4).
bool isAsepriteSignature(std::string_view head);

// The sprite in `file`, from the layers `layers` chooses. Refused, with the
// reason in French: a canvas larger than `limits` or refused by their rule
// (before its pixels are taken), a cel or a tileset larger than the limits
// (their rule, which says what a frame may be, is not asked of them), more
// frames than four such canvases hold, a file whose decoding and compositing
// would draw more than 64 of them, groups nested so deep that their canvases
// would not fit in four, a frame in more than 16 tags, a tag's name past 255
// bytes, a slice's name or text past 255 bytes, its keys not rising
// within the frames or past QuickBASIC's INTEGER, more slices than the
// frames' pixels allow; a name in `layers` that no layer has (the message lists the
// layers); a blend mode other than Normal on a layer drawn, tiles kept in
// another file; and any broken file: cut short, a size that lies, a zlib
// stream that fails, a chunk past its frame, linked cels that loop or lead
// nowhere, a cel on a layer the file does not have, a tilemap layer whose
// tileset is missing. What the source itself throws reaches the caller.
AnimationRead readAseprite(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers);

}  // namespace formats
