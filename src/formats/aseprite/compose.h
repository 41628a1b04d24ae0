// The frames of a parsed Aseprite file composited as the editor shows them:
// the cels of the layers drawn, in their layers' order moved by their
// z-index, each drawn over what lies below with Normal blending at its cel's
// and its layer's opacity.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/aseprite/file.h"

namespace formats::ase {

struct Composited {
    std::vector<Rgba> colours;  // transparent black where nothing is drawn
    // For an indexed sprite: the palette entry each pixel is, -1 where
    // nothing is drawn, as long as `exact` holds: every pixel drawn was one
    // entry drawn whole (full opacities), so that the colour is the entry's.
    std::vector<std::int16_t> indices;
    bool exact = false;
};

// The frames of `file` from the layers `drawn` marks (one flag a layer,
// groups included), one after the other. A cel's pixels are decoded when a
// frame draws it and kept for the next frames (a linked cel is drawn from
// them again), as long as what is kept stays within the budget's frames.
class Compositor {
public:
    Compositor(const File& file, const std::vector<bool>& drawn, Budget& budget);

    // Throws Refusal for what cannot be composited as the editor would (a
    // blend mode other than Normal, tiles in another file, a tile its
    // tileset lacks) and for a broken cel.
    Composited frame(std::size_t index);

private:
    struct Canvas;
    void composeGroups(const Frame& frame, Canvas& top);
    void composeAll(const Frame& frame, Canvas& canvas);
    void draw(const Cel& cel, const Frame& frame, Canvas& canvas);
    void drawImage(const Cel& cel, const CelContent& content, const std::string& pixels, const Frame& frame,
                   Canvas& canvas);
    void drawTiles(const Cel& cel, const CelContent& content, const std::string& tiles, const Frame& frame,
                   Canvas& canvas);
    // The pixels or tiles of the cel's content, decoded once.
    const std::string& decoded(const Cel& cel, const Frame& frame);
    int opacityOf(int layer) const;

    const File& file_;
    const std::vector<bool>& drawn_;
    Budget& budget_;
    std::vector<std::vector<int>> children_;  // each group's layers, the top level's last
    std::vector<bool> bearsCels_;             // a drawn layer, or a group with one below it
    std::vector<const Cel*> celOfLayer_;      // the frame's cel of each layer, groups composited on their own
    std::map<int, std::string> decoded_;
    std::int64_t keptPixels_ = 0;
    std::string scratch_;
};

// "Multiply", "Color Dodge"...: the mode's name as the editor shows it.
std::string blendModeName(int mode);

}  // namespace formats::ase
