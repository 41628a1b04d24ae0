/*
 * Joins the program to the page: frames go out through page_show, and keys come in through one
 * queue. typed() fills the queue, and the host empties it into the program's keyboard when it
 * looks or waits for input. A wait suspends the module in page_wait, which lets the page run and
 * call typed(), so the frame is shown before the wait begins.
 */
#include "host/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "machine/screen.h"

namespace {

// The page's side (page.js): each call hands over to Module.page.
EM_JS(void, page_show, (const std::uint8_t* pixels, const std::uint8_t* colours, int row, int column), {
    Module.page.show(pixels, colours, row, column);
});
// Resolves on the next key for the program, or after `milliseconds` (never
// when negative); `why` says what the program waits for: "touche", "pause",
// "message".
EM_ASYNC_JS(void, page_wait, (int milliseconds, const char* why), {
    await Module.page.wait(milliseconds, UTF8ToString(why));
});
EM_JS(void, page_title, (const char* utf8), { Module.page.title(UTF8ToString(utf8)); });

std::deque<std::string> typedKeys;

void collect(rt::Keyboard& keyboard)
{
    for (; !typedKeys.empty(); typedKeys.pop_front()) keyboard.push(std::move(typedKeys.front()));
}

}  // namespace

namespace web {

void typed(std::string key)
{
    // When the queue is full the new key is dropped and the older ones stay.
    if (typedKeys.size() < rt::Keyboard::kCapacity) typedKeys.push_back(std::move(key));
}

PageHost::PageHost() { typedKeys.clear(); }

void PageHost::look(const rt::Frame&, rt::Keyboard& keyboard) { collect(keyboard); }

void PageHost::waitForInput(const rt::Frame& frame, rt::Keyboard& keyboard)
{
    show(frame);
    while (typedKeys.empty()) page_wait(-1, "touche");
    collect(keyboard);
}

void PageHost::pause(const rt::Frame& frame, rt::Keyboard& keyboard, int seconds)
{
    waitForInputUntil(frame, keyboard, 1000 * std::max(seconds, 0));
}

void PageHost::waitForInputUntil(const rt::Frame& frame, rt::Keyboard& keyboard, int milliseconds)
{
    // The end is fixed once, so a wake without a key does not lengthen the wait.
    const double end = emscripten_get_now() + std::max(milliseconds, 0);
    for (;;) {
        collect(keyboard);
        show(frame);
        if (!keyboard.empty()) return;
        const double now = emscripten_get_now();
        if (now >= end) return;
        // Rounded up: with 0.4 ms left it waits 1 ms rather than spinning on waits of 0.
        page_wait(static_cast<int>(std::ceil(end - now)), "pause");
    }
}

void PageHost::showFailure(const rt::Frame& frame)
{
    // Keys typed before the message appeared would take it away unread.
    typedKeys.clear();
    show(frame);
    while (typedKeys.empty()) page_wait(-1, "message");
    // The key that dismisses the message is not passed on to the program.
    typedKeys.clear();
}

void PageHost::title(std::string_view utf8) { page_title(std::string(utf8).c_str()); }

void PageHost::show(const rt::Frame& frame)
{
    const rt::Screen& screen = frame.screen;
    // The version alone would not tell two screens apart, nor show that only the cursor moved.
    if (&screen == shownScreen_ && screen.version() == shownVersion_ && frame.inputCursor == shownCursor_) return;
    std::array<std::uint8_t, 48> colours;
    for (int i = 0; i < 16; ++i) {
        const rt::Rgb6 c = screen.palette()[i];
        colours[3 * i] = rt::to8bit(c.r), colours[3 * i + 1] = rt::to8bit(c.g), colours[3 * i + 2] = rt::to8bit(c.b);
    }
    const auto [row, column] = frame.inputCursor.value_or(std::pair{0, 0});
    // colours is a local array, so the page has to take its bytes before this call returns.
    page_show(screen.pixels().data(), colours.data(), row, column);
    shownScreen_ = &screen;
    shownVersion_ = screen.version();
    shownCursor_ = frame.inputCursor;
}

}  // namespace web
