// The GIF reader on bytes in memory, with the limits the commands give it. A
// refusal is a French line; a GIF it takes has at least one frame, each the
// canvas's size with a colour for every pixel and a duration of its own, and
// all of them within the limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/reading.h"
#include "formats/gif.h"
#include "workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::AnimationRead read = formats::readGif(formats::memorySource(bytes), commands::kPictureLimits);
    if (read.refusal) {
        if (read.refusal->empty()) fuzz::fault("a GIF refused without a reason");
        return 0;
    }
    const formats::Animation& a = read.animation;
    if (a.frames.empty() || a.durationsMs.size() != a.frames.size())
        fuzz::fault(std::to_string(a.frames.size()) + " frames and " + std::to_string(a.durationsMs.size()) + " durations");
    if (static_cast<long>(a.frames.size()) > formats::kMostGifFrames ||
        a.width * a.height * static_cast<long>(a.frames.size()) > commands::kPictureLimits.pixels)
        fuzz::fault("frames past the limits");
    for (std::size_t k = 0; k < a.frames.size(); ++k) {
        const formats::Picture& frame = a.frames[k];
        if (frame.width != a.width || frame.height != a.height || frame.indexed ||
            frame.colours.size() != static_cast<std::size_t>(a.width * a.height))
            fuzz::fault("frame " + std::to_string(k) + " is not the canvas's size");
        if (a.durationsMs[k] <= 0) fuzz::fault("frame " + std::to_string(k) + " lasts no time");
    }
    return 0;
}
