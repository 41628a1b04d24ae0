// What the window makes of the keys it is given: the key strings of the BIOS.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/keyboard.h"
#include "hosts/window_host.h"

namespace {

std::string ext(int scan) { return rt::extendedKey(scan); }

TEST(WindowKeys, PressesBecomeBiosKeyStrings)
{
    // An empty expected value means that the press itself gives no key. With textFollows set the
    // character arrives separately as text, and a key here as well would enter it twice.
    struct Case {
        SDL_Keycode key;
        std::uint16_t modifiers;
        bool textFollows;
        std::optional<std::string> expected;
    };
    // The keypad's 4 depends on its modifiers: alone it is Left (75), with Ctrl it is Ctrl+Left
    // (115), and with NumLock it is left to the text. F11 has no key string here, though F10 does.
    const Case cases[] = {
        {SDLK_RETURN, 0, false, "\r"},           {SDLK_KP_ENTER, 0, false, "\r"},
        {SDLK_BACKSPACE, 0, false, "\b"},        {SDLK_ESCAPE, 0, false, "\x1b"},
        {SDLK_TAB, 0, false, "\t"},              {SDLK_F1, 0, false, ext(59)},
        {SDLK_F10, 0, false, ext(68)},           {SDLK_F11, 0, false, std::nullopt},
        {SDLK_UP, 0, false, ext(72)},            {SDLK_DOWN, 0, false, ext(80)},
        {SDLK_LEFT, 0, false, ext(75)},          {SDLK_RIGHT, 0, false, ext(77)},
        {SDLK_HOME, 0, false, ext(71)},          {SDLK_END, 0, false, ext(79)},
        {SDLK_PAGEUP, 0, false, ext(73)},        {SDLK_PAGEDOWN, 0, false, ext(81)},
        {SDLK_INSERT, 0, false, ext(82)},        {SDLK_DELETE, 0, false, ext(83)},
        {SDLK_LEFT, KMOD_LCTRL, false, ext(115)}, {SDLK_RIGHT, KMOD_RCTRL, false, ext(116)},
        {SDLK_KP_4, 0, false, ext(75)},          {SDLK_KP_4, KMOD_LCTRL, false, ext(115)},
        {SDLK_KP_4, KMOD_NUM, false, std::nullopt},  // the digit comes as text
        {SDLK_KP_8, 0, true, std::nullopt},
        {SDLK_a, 0, true, std::nullopt},          // ordinary characters always come as text
        {SDLK_SEMICOLON, 0, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::keyOfPress(c.key, c.modifiers, c.textFollows), c.expected) << SDL_GetKeyName(c.key);
}

TEST(WindowKeys, TextBecomesOneCp850KeyACharacter)
{
    struct Case {
        const char* utf8;
        std::string keys;  // one byte a key
    };
    // A character outside CP850 is dropped without losing its neighbours, so "a€b" gives two keys.
    // Control characters in text give nothing, since Enter and Tab already come from their
    // presses.
    const Case cases[] = {
        {"a", "a"}, {"Z;", "Z;"}, {"é", "\x82"}, {"ê", "\x88"}, {"€", ""}, {"a€b", "ab"}, {"\r\t", ""},
    };
    for (const auto& c : cases) {
        // A new keyboard for each case, so that no key is carried over into the next.
        rt::Keyboard keyboard;
        rt::pushText(c.utf8, keyboard);
        std::string got;
        while (!keyboard.empty()) {
            const std::string key = keyboard.pop();
            // An extended key would be two bytes, and joining it to the others would hide where
            // one key ends and the next begins.
            ASSERT_EQ(key.size(), 1u) << c.utf8;
            got += key;
        }
        EXPECT_EQ(got, c.keys) << c.utf8;
    }
}

}  // namespace
