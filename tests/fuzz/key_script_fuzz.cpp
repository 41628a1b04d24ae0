// The key script parser on any text, then the headless host pressing a few of
// its keys. A fault in the text is a ScriptError placed inside it; a script is
// a run of key strings as INKEY$ returns them, pressed in the order written
// however large their counts, and the host runs out only when no key is left.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/failure.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "workspace.h"

namespace {

// Waits for a key, as many as a fuzzed input gets: a long run is pressed a
// few keys at a time.
constexpr int kMostWaits = 64;

bool isKeyString(const std::string& key) { return key.size() == 1 || (key.size() == 2 && key[0] == '\0'); }

// Printable ASCII without braces is one key a character, none typed ahead.
void checkPlainText(std::string_view text, const std::vector<rt::ScriptKey>& script)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~' && c != '{' && c != '}'; }))
        return;
    std::string keys;
    for (const auto& run : script) {
        if (run.ahead) fuzz::fault("a plain character typed ahead");
        for (std::uint32_t i = 0; i < run.count; ++i) keys += run.key();
    }
    if (keys != text) fuzz::fault("plain text of " + std::to_string(text.size()) + " characters gave other keys");
}

void checkScriptError(std::string_view text, const rt::ScriptError& e)
{
    if (e.position < 1 || e.position > text.size())
        fuzz::fault("a fault at character " + std::to_string(e.position) + " of a text of " + std::to_string(text.size()) + " bytes");
    const std::string start = "script de touches, caractère " + std::to_string(e.position) + " : ";
    if (!std::string_view(e.what()).starts_with(start) || std::string_view(e.what()).size() == start.size())
        fuzz::fault(std::string("the message does not say where and why: ") + e.what());
}

// Where the presses stand in the script as written: run `next`, press `pressed` of it.
struct Expected {
    const std::vector<rt::ScriptKey>& script;
    std::size_t next = 0;
    long pressed = 0;

    std::string take()
    {
        std::string key = script.at(next).key();
        if (++pressed == script[next].count) ++next, pressed = 0;
        return key;
    }
};

void press(const std::vector<rt::ScriptKey>& script)
{
    // Keys typed ahead may be lost to the full buffer, as they were: their
    // order alone is checked where none is typed ahead.
    const bool typedAhead = std::any_of(script.begin(), script.end(), [](const rt::ScriptKey& k) { return k.ahead; });
    static const rt::Screen screen;
    const rt::Frame frame{screen, std::nullopt};
    rt::Keyboard keyboard;
    rt::HeadlessHost host(script);
    Expected expected{script};
    for (int wait = 0; wait < kMostWaits; ++wait) {
        const std::size_t left = host.keysLeft();
        try {
            host.waitForInput(frame, keyboard);
        } catch (const rt::KeysExhausted&) {
            if (left != 0) fuzz::fault("the script ran out with " + std::to_string(left) + " presses left");
            return;
        }
        if (left == 0) fuzz::fault("a key pressed after the last");
        if (keyboard.empty()) fuzz::fault("a wait brought no key");
        if (host.keysLeft() >= left) fuzz::fault("a press left as many presses to make");
        while (!keyboard.empty()) {
            const std::string key = keyboard.pop();
            if (!isKeyString(key)) fuzz::fault("a key string of " + std::to_string(key.size()) + " bytes");
            if (!typedAhead && key != expected.take()) fuzz::fault("a key out of the script's order");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<rt::ScriptKey> script;
    try {
        script = rt::parseKeyScript(text);
    } catch (const rt::ScriptError& e) {
        checkScriptError(text, e);
        return 0;
    }
    // No brace counts more than kMostPresses, so that the presses of a script
    // stay within that many for each of its bytes.
    long presses = 0;
    for (const auto& key : script) {
        if (!isKeyString(key.key())) fuzz::fault("a key string of " + std::to_string(key.key().size()) + " bytes");
        if (key.count < 1) fuzz::fault("a run of no key");
        presses += key.count;
    }
    if (presses > rt::kMostPresses * static_cast<long>(text.size()))
        fuzz::fault(std::to_string(presses) + " presses for a script of " + std::to_string(text.size()) + " bytes");
    checkPlainText(text, script);
    press(script);
    return 0;
}
