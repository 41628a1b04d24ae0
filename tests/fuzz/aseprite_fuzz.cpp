// The Aseprite reader on any bytes in memory, up to 64 KB (tools/fuzz.sh), with
// small limits so that every input is read in a few milliseconds at most. A refusal gives a reason and no
// frame; a success gives frames of the canvas's size, each as indexed or as
// coloured as the others, one duration each, tags within the frames, slices
// with keys rising within the frames, no more slice frames than the frames'
// pixels' bound. When
// the file has layers, it is read again from its last layer alone with its
// first left out.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/aseprite/reader.h"
#include "workspace.h"

namespace {

const formats::PictureLimits kLimits{256, 256, 1 << 14};

void check(const formats::AnimationRead& read)
{
    const formats::Animation& a = read.animation;
    if (read.refusal) {
        if (read.refusal->empty()) fuzz::fault("a refusal without a reason");
        if (!a.frames.empty()) fuzz::fault("a refusal with frames: " + *read.refusal);
        return;
    }
    if (a.width < 1 || a.height < 1 || a.width > kLimits.width || a.height > kLimits.height)
        fuzz::fault("a canvas of " + std::to_string(a.width) + "x" + std::to_string(a.height));
    if (a.frames.empty() || a.durationsMs.size() != a.frames.size())
        fuzz::fault(std::to_string(a.frames.size()) + " frames and " + std::to_string(a.durationsMs.size()) + " durations");
    if (std::any_of(a.durationsMs.begin(), a.durationsMs.end(), [](int d) { return d <= 0; }))
        fuzz::fault("a frame of no duration");
    const auto pixels = static_cast<std::size_t>(a.width * a.height);
    for (const formats::Picture& p : a.frames) {
        if (p.width != a.width || p.height != a.height) fuzz::fault("a frame of another size than the canvas");
        if (p.indexed != a.frames[0].indexed) fuzz::fault("indexed and coloured frames mixed");
        if (p.indexed ? p.indices.size() != pixels || !p.colours.empty() : p.colours.size() != pixels || !p.indices.empty())
            fuzz::fault("a frame whose pixels are not its size");
    }
    for (const formats::Tag& t : a.tags)
        if (t.first < 0 || t.first > t.last || t.last >= static_cast<int>(a.frames.size()))
            fuzz::fault("the tag " + t.name + " of frames " + std::to_string(t.first) + " to " + std::to_string(t.last));
    if (a.slices.size() * a.frames.size() > static_cast<std::size_t>(4 * kLimits.pixels)) fuzz::fault(std::to_string(a.slices.size()) + " slices");
    for (const formats::Slice& s : a.slices) {
        if (s.keys.empty() || s.name.size() > 255 || s.text.size() > 255) fuzz::fault("the slice " + s.name);
        for (std::size_t k = 0; k < s.keys.size(); ++k)
            if (s.keys[k].frame < 0 || s.keys[k].frame >= static_cast<int>(a.frames.size()) ||
                (k > 0 && s.keys[k].frame <= s.keys[k - 1].frame))
                fuzz::fault("the slice " + s.name + " with a key at frame " + std::to_string(s.keys[k].frame));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::ByteSource source = formats::memorySource(bytes);
    const formats::AnimationRead read = formats::readAseprite(source, kLimits, {});
    check(read);
    const auto& layers = read.animation.layers;
    if (!read.refusal && !layers.empty()) check(formats::readAseprite(source, kLimits, {{layers.back()}, {layers.front()}}));
    return 0;
}
