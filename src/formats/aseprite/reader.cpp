/*
 * Turns a sprite's bytes into an animation by parsing them into a File, compositing its frames in
 * order, then converting the results into pictures. One Budget is shared by the parsing and the
 * compositing, so both draw on the same allowance. Whether the pictures hold indices or colours is
 * settled for the whole animation, so no picture is made before the last frame is composited. A
 * Refusal thrown at any step discards what was gathered and leaves only its reason.
 */
#include "formats/aseprite/reader.h"

#include <algorithm>
#include <new>
#include <utility>

#include "formats/aseprite/compose.h"
#include "formats/aseprite/file.h"

namespace formats {
namespace {

using ase::Refusal;

bool among(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Ends the refusal for an unknown name. The list stops at 30 names to keep the message short: 42
// layers give 30 names, then " et 12 autres".
std::string layerList(const std::vector<ase::Layer>& layers)
{
    constexpr std::size_t kShown = 30;
    std::string list;
    for (std::size_t i = 0; i < layers.size() && i < kShown; ++i) list += (i ? ", " : "") + ase::quoted(layers[i].name);
    if (layers.size() > kShown) list += " et " + std::to_string(layers.size() - kShown) + " autres";
    return layers.empty() ? "le fichier n'a aucun calque" : "les calques du fichier : " + list;
}

// One flag a layer: whether its cels are drawn.
std::vector<bool> drawnLayers(const std::vector<ase::Layer>& layers, const LayerChoice& choice)
{
    // Both lists are checked before anything is drawn, so a misspelt name is refused instead of
    // giving an empty or unchanged picture. Groups and reference layers count as matches here.
    for (const auto* names : {&choice.only, &choice.hidden})
        for (const std::string& name : *names)
            if (std::none_of(layers.begin(), layers.end(), [&](const ase::Layer& l) { return l.name == name; }))
                throw Refusal{"aucun calque ne s'appelle " + ase::quoted(name) + " ; " + layerList(layers)};
    // Each layer's answer from its parent's, which comes before it in the
    // file: a name chosen takes what the editor hides from there up.
    struct Up {
        bool hidden = false, named = false, shown = true;
    };
    std::vector<Up> up(layers.size());
    std::vector<bool> drawn(layers.size(), false);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ase::Layer& l = layers[i];
        const Up above = l.parent < 0 ? Up{} : up[static_cast<std::size_t>(l.parent)];
        const bool chosen = among(choice.only, l.name);
        // Say a hidden group G holds a visible layer A and a hidden layer B. Choosing G draws A,
        // since G counts as shown, but not B, which its own flag still hides. Choosing B draws B
        // alone, whatever G's flag says. A name in choice.hidden wins over both, for the layer and
        // all it holds.
        up[i] = {above.hidden || among(choice.hidden, l.name), above.named || chosen,
                 chosen || (l.has(ase::layerFlag::visible) && above.shown)};
        // The skip comes after up[i] is filled, because the layers inside a group still need its
        // answer. A group's own flag stays false.
        if (l.type == ase::LayerType::group || l.has(ase::layerFlag::reference)) continue;
        drawn[i] = !up[i].hidden && up[i].shown && (up[i].named || choice.only.empty());
    }
    return drawn;
}

// The indexed case reads the first palette unchecked, so an indexed File must hold at least one.
std::string depthName(const ase::File& f)
{
    switch (f.depth) {
    case ase::Depth::indexed: return "indexé (" + counted(static_cast<long>(f.palettes.front().size()), "couleur") + ")";
    case ase::Depth::grey: return "en niveaux de gris";
    case ase::Depth::rgba: break;
    }
    return "RGBA";
}

// The composited frames as pictures: indexed when every one is exact and
// empty pixels can take the transparent index, else colours.
void pictures(const ase::File& f, std::vector<ase::Composited>& frames, Animation& a)
{
    bool indexed = f.depth == ase::Depth::indexed, empty = false, transparentDrawn = false, alpha = false;
    for (const ase::Composited& c : frames) {
        alpha = alpha || std::any_of(c.colours.begin(), c.colours.end(), [](Rgba p) { return p.alpha < 255; });
        // One inexact frame settles it for all. The index scans then stop, since readAseprite has
        // emptied the indices by that time, but the alpha scan goes on through every frame.
        indexed = indexed && c.exact;
        if (!indexed) continue;
        empty = empty || std::find(c.indices.begin(), c.indices.end(), -1) != c.indices.end();
        transparentDrawn =
            transparentDrawn || std::find(c.indices.begin(), c.indices.end(), f.transparentIndex) != c.indices.end();
    }
    // Empty pixels (-1) are about to share the transparent index. If some pixel also draws that
    // entry, even in another frame, the two could no longer be told apart, so colours are used.
    indexed = indexed && !(empty && transparentDrawn);
    a.kind = "Aseprite " + depthName(f) + ", " + (indexed ? "images indexées dans sa palette" : "images en couleurs RGBA");
    if (f.depth == ase::Depth::indexed && !indexed) a.kind += " (des pixels ne sont pas une entrée de la palette)";
    if (!f.palettes.empty()) a.table = f.palettes.front();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Picture p;
        p.width = f.width;
        p.height = f.height;
        p.alpha = alpha;
        p.kind = a.kind;
        p.indexed = indexed;
        if (indexed) {
            // Each picture gets a copy of its own frame's palette, so clearing an entry below does
            // not touch the File or the other frames.
            p.table = f.palettes[static_cast<std::size_t>(f.frames[i].palette)];
            if (empty) {
                const auto t = static_cast<std::size_t>(f.transparentIndex);
                // Entries past the palette are opaque black, as they were drawn.
                if (p.table.size() <= t) p.table.resize(t + 1, Rgba{0, 0, 0, 255});
                p.table[t].alpha = 0;
            }
            p.indices.reserve(frames[i].indices.size());
            for (const std::int16_t index : frames[i].indices)
                p.indices.push_back(static_cast<std::uint8_t>(index < 0 ? f.transparentIndex : index));
        } else {
            p.colours = std::move(frames[i].colours);
        }
        // Frees each composited frame once it is converted, so that two full copies of the
        // animation are never held together.
        frames[i] = {};
        a.frames.push_back(std::move(p));
    }
}

}  // namespace

bool isAsepriteSignature(std::string_view head)
{
    // The number is stored low byte first, hence 0xE0 before 0xA5. The casts matter where char is
    // signed: 0xE0 would otherwise compare as a negative number.
    return head.size() >= 6 && static_cast<unsigned char>(head[4]) == 0xE0 && static_cast<unsigned char>(head[5]) == 0xA5;
}

AnimationRead readAseprite(const ByteSource& file, const PictureLimits& limits, const LayerChoice& layers)
{
    AnimationRead read;
    try {
        ase::Budget budget(limits);
        const ase::File f = ase::parseAseprite(file, limits, budget);
        Animation& a = read.animation;
        a.width = f.width;
        a.height = f.height;
        a.tags = f.tags;
        a.slices = f.slices;
        for (const ase::Frame& frame : f.frames) a.durationsMs.push_back(frame.durationMs);
        for (const ase::Layer& l : f.layers) a.layers.push_back(l.name);
        const std::vector<bool> drawn = drawnLayers(f.layers, layers);
        ase::Compositor compositor(f, drawn, budget);
        std::vector<ase::Composited> frames;
        bool exact = f.depth == ase::Depth::indexed;
        for (std::size_t i = 0; i < f.frames.size(); ++i) {
            frames.push_back(compositor.frame(i));
            // From the first frame that cannot be indexed on, no index is kept.
            if (exact && !frames.back().exact) {
                // Earlier frames lose their indices here, later ones in the branch below. This
                // frame's own exact flag stays false, and that is what makes pictures choose
                // colours.
                exact = false;
                for (ase::Composited& c : frames) c.indices = {};
            } else if (!exact) {
                frames.back().indices = {};
                frames.back().exact = false;
            }
        }
        pictures(f, frames, a);
    } catch (const Refusal& refusal) {
        // The animation may already hold durations, layer names and tags, so it is reset before
        // the reason is set.
        read = {};
        read.refusal = refusal.reason;
    } catch (const std::bad_alloc&) {
        read = {};
        read.refusal = "mémoire insuffisante pour lire le fichier";
    }
    return read;
}

}  // namespace formats
