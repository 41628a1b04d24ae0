// The web page's keys against the window's: a press brings the program the
// same key string on both, from the browser's name of the key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/dom_keys.h"
#include "machine/keyboard.h"
#include "hosts/window_host.h"

namespace {

TEST(PageKeys, NamedKeysBringWhatTheWindowBrings)
{
    struct Case {
        const char* domKey;
        SDL_Keycode sdlKey;
        bool ctrl;
    };
    const Case cases[] = {
        {"Enter", SDLK_RETURN, false},    {"Backspace", SDLK_BACKSPACE, false}, {"Escape", SDLK_ESCAPE, false},
        {"Tab", SDLK_TAB, false},         {"F1", SDLK_F1, false},               {"F5", SDLK_F5, false},
        {"F10", SDLK_F10, false},         {"F11", SDLK_F11, false},             {"ArrowUp", SDLK_UP, false},
        {"ArrowDown", SDLK_DOWN, false},  {"ArrowLeft", SDLK_LEFT, false},      {"ArrowRight", SDLK_RIGHT, false},
        {"Home", SDLK_HOME, false},       {"End", SDLK_END, false},             {"PageUp", SDLK_PAGEUP, false},
        {"PageDown", SDLK_PAGEDOWN, false}, {"Insert", SDLK_INSERT, false},     {"Delete", SDLK_DELETE, false},
        {"ArrowLeft", SDLK_LEFT, true},   {"ArrowRight", SDLK_RIGHT, true},
    };
    for (const auto& c : cases) {
        const auto window = rt::keyOfPress(c.sdlKey, c.ctrl ? KMOD_LCTRL : 0, false);
        EXPECT_EQ(web::keyOfDomKey(c.domKey, {c.ctrl, false}), window) << c.domKey << (c.ctrl ? " with Ctrl" : "");
    }
}

TEST(PageKeys, CharactersBringTheirCp850CodeAsTheWindowsText)
{
    for (const char* utf8 : {"a", "Z", ";", "7", " ", "é", "Ç", "ñ", "¿", "ÿ", "€", "\xe2\x82"}) {
        std::optional<std::string> window;
        rt::Keyboard keyboard;
        rt::pushText(utf8, keyboard);
        if (!keyboard.empty()) window = keyboard.pop();
        EXPECT_EQ(web::keyOfDomKey(utf8, {}), window) << utf8;
    }
}

// The browser keeps its shortcuts: Alt or Meta with any key, Ctrl with any but Left and Right.
TEST(PageKeys, TheBrowsersShortcutsAreNoKeys)
{
    EXPECT_EQ(web::keyOfDomKey("r", {true, false}), std::nullopt);
    EXPECT_EQ(web::keyOfDomKey("PageDown", {true, false}), std::nullopt);
    EXPECT_EQ(web::keyOfDomKey("ArrowLeft", {false, true}), std::nullopt);
    EXPECT_EQ(web::keyOfDomKey("F4", {false, true}), std::nullopt);
    EXPECT_EQ(web::keyOfDomKey("Shift", {}), std::nullopt);
    EXPECT_EQ(web::keyOfDomKey("Dead", {}), std::nullopt);
}

}  // namespace
