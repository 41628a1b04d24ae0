// The window host: the picture in an SDL2 window, keys from the user's
// keyboard. Every wait sleeps on SDL's event queue, so an idle program costs
// no processor time.
#pragma once

#include <SDL_keycode.h>
#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace rt {

// The key string of a key press, or nothing when the press is no BIOS key or
// when its character comes as text instead: ordinary characters always do, the
// keypad's digits do with Num Lock on, or when their text event follows.
std::optional<std::string> keyOfPress(SDL_Keycode key, std::uint16_t modifiers, bool textFollows);

// The keys of a text event: its characters in CP850, one key each. Characters
// the code page lacks are dropped; control characters come as presses.
void pushText(std::string_view utf8, Keyboard& keyboard);

class WindowHost : public Host {
public:
    // A window of 640x480 times `scale`; 0 takes the largest whole factor that
    // fits the usable desktop, and so does a scale too large for it, with a
    // French `notice` that says so. Without a display: nullptr and a French
    // `error`; SDL and the libraries below it say nothing of their own.
    static std::unique_ptr<WindowHost> open(int scale, std::string& error, std::string& notice);

    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void look(const Frame& frame, Keyboard& keyboard) override;
    void waitForInput(const Frame& frame, Keyboard& keyboard) override;
    void pause(const Frame& frame, Keyboard& keyboard, int seconds) override;
    void waitForInputUntil(const Frame& frame, Keyboard& keyboard, int milliseconds) override;
    void showFailure(const Frame& frame) override;
    void title(std::string_view utf8) override;

private:
    WindowHost() = default;

    // The streaming texture of the picture, made when there is none.
    bool makeTexture();
    // Uploads the picture when it changed and presents it when needed.
    void show(const Frame& frame);
    // Uploads the rows that differ from what the texture holds.
    void upload(const Frame& frame);
    void present();

    // Sleeps until an event comes, or for `timeoutMs` (never when negative),
    // then handles it and every event behind it.
    void waitEvents(Keyboard& keyboard, int timeoutMs);
    void drain(Keyboard& keyboard);
    void handle(const SDL_Event& event, Keyboard& keyboard);
    void press(const SDL_KeyboardEvent& event, Keyboard& keyboard);
    // Alt+Enter: the full screen, or back to the window it came from.
    void toggleFullScreen();
    // The window was closed: the program ends as on ESC.
    void endIfClosed() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The window's place and size before a full screen it was given by hand.
    std::optional<SDL_Rect> windowed_;

    // What the texture holds, so that an unchanged frame is not looked at again
    // and a changed one uploads only the rows that differ.
    const Screen* shownScreen_ = nullptr;
    std::uint64_t shownVersion_ = 0;
    std::array<std::uint8_t, kWidth * kHeight> shownPixels_{};
    Palette shownPalette_{};
    std::optional<std::pair<int, int>> shownCursor_;
    bool stale_ = true;    // the whole texture must be uploaded whatever the frame
    bool redraw_ = true;   // the window must be presented again
    std::uint64_t lastPresent_ = 0;  // SDL ticks
    bool closed_ = false;
};

}  // namespace rt
