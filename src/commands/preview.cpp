/*
 * Loads the frames and an optional background, then plays them in a loop driven by the keyboard.
 * loadPreview() does its reading on a headless machine of its own and leaves the result in a
 * Preview; playPreview() hands that to a Player on the real machine. Each turn of the Player draws
 * the current frame and waits for a key: the wait running out moves to the next frame, while a key
 * changes the frame, the speed or the pause.
 */
#include "commands/preview.h"

#include <algorithm>
#include <cmath>

#include "colours/reference_palette.h"
#include "machine/keyboard.h"
#include "offscreen/input_file.h"
#include "system/cp850.h"

namespace commands {
namespace {

// The speeds +/- go through: from 1/8 to 8 times the frames' own.
constexpr int kSlowest = -3, kFastest = 3;

// The speed is a power of two: 2 gives "x4", 0 gives "x1" and -3 gives "x1/8". Negative values
// take the other branch, as a shift by them is undefined.
std::string speedName(int speed)
{
    return speed >= 0 ? "x" + std::to_string(1 << speed) : "x1/" + std::to_string(1 << -speed);
}

// A frame's wait at a speed: its duration halved or doubled, at least 1 ms.
int waitMs(int durationMs, int speed) { return std::max(1, static_cast<int>(std::lround(std::ldexp(durationMs, -speed)))); }

// `text` (UTF-8) at row `row`, blanks after it to the end of the row.
void printRow(rt::Machine& m, int row, const std::string& text)
{
    std::string dos = rt::utf8ToCp850(text);
    // Done after the conversion, when each character is one byte, so that the size counts columns.
    // It also cuts a text longer than the row.
    dos.resize(rt::kColumns, ' ');
    m.locate(row, 1);
    m.print(dos, false);
}

// Keeps references to the machine and the preview, and `frames_` points into the latter, so both
// must outlive the player.
class Player {
public:
    Player(rt::Machine& m, const Preview& preview) : m_(m), preview_(preview), frames_(preview.frames) {}

    [[noreturn]] void run()
    {
        m_.screen12();
        for (int i = 0; i < 16; ++i) m_.screen().setRegister(i, frames_.registers[i]);
        printRow(m_, 29, "Espace : pause   ← → : image   Début : la première   + - : vitesse   Échap : fin");
        for (;;) {
            show();
            // While paused the wait has no limit. Otherwise the frame's duration at the current
            // speed is the limit, and an empty key means it has passed.
            const std::string key = paused_ ? m_.inkeyWaiting()
                                            : m_.inkeyWithin(waitMs(frames_.durationsMs[current()], speed_));
            if (key.empty()) {
                if (!paused_) step(1);
            } else {
                // Any key, even one press() ignores, leads back to show() and starts the frame's
                // wait afresh.
                press(key);
            }
        }
    }

private:
    std::size_t current() const { return static_cast<std::size_t>(frame_); }

    void step(int by)
    {
        const int count = static_cast<int>(frames_.sprites.size());
        // The second remainder brings a negative one back in range: from frame 0 of 5, a step of
        // -1 gives (-1 + 5) % 5 = 4. There must be at least one frame.
        frame_ = ((frame_ + by) % count + count) % count;
    }

    void press(const std::string& key)
    {
        if (key == std::string(1, static_cast<char>(rt::code::Esc))) m_.end();
        if (key == " ") paused_ = !paused_;
        else if (key == rt::extendedKey(rt::scan::Right)) step(1), paused_ = true;
        else if (key == rt::extendedKey(rt::scan::Left)) step(-1), paused_ = true;
        else if (key == rt::extendedKey(rt::scan::Home)) frame_ = 0;
        else if (key == "+") speed_ = std::min(speed_ + 1, kFastest);
        else if (key == "-") speed_ = std::max(speed_ - 1, kSlowest);
    }

    void show()
    {
        // Without a background the area drawn is just the frame's own size.
        const colours::Picture16* background = preview_.background ? &*preview_.background : nullptr;
        const int width = background ? static_cast<int>(background->width) : frames_.width;
        const int height = background ? static_cast<int>(background->height) : frames_.height;
        offscreen::drawFrame(m_, frames_, frame_, background, width, height, 0, 0);
        std::string status = "Image " + std::to_string(frame_) + " (de 0 à " +
                             std::to_string(frames_.sprites.size() - 1) + ") : " +
                             std::to_string(frames_.durationsMs[current()]) + " ms";
        std::string tags;
        // Both ends of a tag belong to it, and tags may overlap: a frame in two of them shows both
        // names.
        for (const auto& tag : frames_.tags)
            if (frame_ >= tag.first && frame_ <= tag.last) tags += (tags.empty() ? "" : ", ") + tag.name;
        if (!tags.empty()) status += ", " + tags;
        status += "   vitesse " + speedName(speed_) + (paused_ ? "   en pause" : "");
        printRow(m_, 30, status);
    }

    rt::Machine& m_;
    const Preview& preview_;
    const offscreen::PlayedFrames& frames_;
    int frame_ = 0;
    int speed_ = 0;
    bool paused_ = false;
};

}  // namespace

std::vector<std::filesystem::path> filesRead(const PreviewOptions& options, const std::filesystem::path& base)
{
    std::vector<std::filesystem::path> files = offscreen::filesPlayed(options.input);
    if (options.over) files.push_back(*options.over);
    // Only the path is asked for; the palette is not loaded here.
    files.push_back(colours::ReferencePalette(options.palette, base).source());
    return files;
}

std::optional<std::string> loadPreview(const PreviewOptions& options, const std::filesystem::path& base, Preview& out)
{
    offscreen::Headless h(base);
    colours::ReferencePalette palette = offscreen::referencePalette(options.palette, base);
    colours::ColourOptions colours;
    colours.palette = options.palette;
    colours.nearest = options.nearest;
    // Fills `out` step by step, so after a refusal it may be half filled and must not be played.
    if (auto refusal = offscreen::loadPlayedFrames(h, options.input, palette, colours, options.delayMs, out.frames)) return refusal;
    if (options.over) {
        // The background must exist before loadBackground() can write into it.
        out.background.emplace();
        if (auto refusal = offscreen::loadBackground(*options.over, palette, colours, *out.background)) return refusal;
    }
    return std::nullopt;
}

void playPreview(rt::Machine& m, const Preview& preview) { Player(m, preview).run(); }

}  // namespace commands
