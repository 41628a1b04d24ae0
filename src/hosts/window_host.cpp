#include "hosts/window_host.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "hosts/window_module.h"
#include "machine/text_layer.h"
#include "system/cp850.h"
#include "system/failure.h"

namespace rt {

namespace {

// A program that polls INKEY$ while it draws would otherwise upload and
// present the whole picture at every poll; waits always present at once.
constexpr std::uint64_t kLookIntervalMs = 16;

struct KeyTo {
    SDL_Keycode key;
    SDL_Keycode to;
};

// The keypad's navigation keys, as the keys they stand for with Num Lock off.
constexpr std::array<KeyTo, 10> kKeypad{{{SDLK_KP_7, SDLK_HOME},
                                         {SDLK_KP_8, SDLK_UP},
                                         {SDLK_KP_9, SDLK_PAGEUP},
                                         {SDLK_KP_4, SDLK_LEFT},
                                         {SDLK_KP_6, SDLK_RIGHT},
                                         {SDLK_KP_1, SDLK_END},
                                         {SDLK_KP_2, SDLK_DOWN},
                                         {SDLK_KP_3, SDLK_PAGEDOWN},
                                         {SDLK_KP_0, SDLK_INSERT},
                                         {SDLK_KP_PERIOD, SDLK_DELETE}}};

struct KeyScan {
    SDL_Keycode key;
    int scanCode;
};

constexpr std::array<KeyScan, 10> kExtended{{{SDLK_HOME, scan::Home},
                                             {SDLK_UP, scan::Up},
                                             {SDLK_PAGEUP, scan::PgUp},
                                             {SDLK_LEFT, scan::Left},
                                             {SDLK_RIGHT, scan::Right},
                                             {SDLK_END, scan::End},
                                             {SDLK_DOWN, scan::Down},
                                             {SDLK_PAGEDOWN, scan::PgDn},
                                             {SDLK_INSERT, scan::Ins},
                                             {SDLK_DELETE, scan::Del}}};

std::string ordinaryKey(int code) { return std::string(1, static_cast<char>(code)); }

Uint32 argb(Rgb6 colour)
{
    return 0xFF000000u | Uint32{to8bit(colour.r)} << 16 | Uint32{to8bit(colour.g)} << 8 | Uint32{to8bit(colour.b)};
}

// The scale asked for, or the largest whole factor of 640x480 that fits the
// usable desktop (at least 1) when none is asked for or the one asked for does
// not fit: `notice` then says so.
int windowScale(int asked, std::string& notice)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(asked, 1);
    const int fits = std::max(1, std::min(usable.w / kWidth, usable.h / kHeight));
    if (asked == 0) return fits;
    if (asked <= fits) return asked;
    notice = "--scale " + std::to_string(asked) + " ne tient pas sur l'écran (" + std::to_string(usable.w) + "x" +
             std::to_string(usable.h) + ") : --scale " + std::to_string(fits);
    return fits;
}

// libwayland's messages while it is silenced; as its own handler otherwise.
bool waylandSilenced = false;
void waylandLog(const char* format, va_list args)
{
    if (!waylandSilenced) std::vfprintf(stderr, format, args);
}

// A window that cannot open is said in one line, ours. While the window opens,
// SDL's log is silenced, and so is libwayland, which writes to stderr itself
// when it finds no compositor ("XDG_RUNTIME_DIR is invalid..."); both have
// their say again once the window is open.
class QuietStart {
public:
    QuietStart()
    {
        SDL_LogGetOutputFunction(&output_, &outputData_);
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        // Loaded here if SDL has not loaded it yet, libwayland stays loaded and
        // keeps the handler for SDL's own look for a compositor.
        using SetHandler = void (*)(void (*)(const char*, va_list));
        if (void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL))
            if (const auto setHandler = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client")))
                setHandler(waylandLog);
        waylandSilenced = true;
    }
    ~QuietStart()
    {
        waylandSilenced = false;
        SDL_LogSetOutputFunction(output_, outputData_);
    }
    QuietStart(const QuietStart&) = delete;
    QuietStart& operator=(const QuietStart&) = delete;

private:
    SDL_LogOutputFunction output_ = nullptr;
    void* outputData_ = nullptr;
};

// Without a display SDL falls back on a driver that shows nothing, unless asked
// for it: the program would then wait for keys nobody can type.
bool showsNothing()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool blind = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    return blind && !(asked && *asked);
}

// The cursor of line entry, a bar over the two lowest pixel rows of its cell.
struct CursorBar {
    int top, bottom, left;
};

std::optional<CursorBar> cursorBar(const std::optional<std::pair<int, int>>& cursor)
{
    if (!cursor) return std::nullopt;
    const auto [row, column] = *cursor;
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return std::nullopt;
    return CursorBar{(row - 1) * 16 + 14, row * 16, (column - 1) * 8};
}

// Whether a window manager frames the window, and so takes SDL's requests for
// the full screen: the window managers that do tell the size of their frame.
// A driver that cannot tell always has one.
bool framed(SDL_Window* window)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top || left || bottom || right;
}

// X11 queues the text of a key right behind its press, in the same pump.
bool textIsNext()
{
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT;
}

}  // namespace

std::optional<std::string> keyOfPress(SDL_Keycode key, std::uint16_t modifiers, bool textFollows)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ordinaryKey(code::Enter);
    case SDLK_BACKSPACE: return ordinaryKey(code::Backspace);
    case SDLK_ESCAPE: return ordinaryKey(code::Esc);
    case SDLK_TAB: return ordinaryKey(code::Tab);
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return extendedKey(scan::F1 + (key - SDLK_F1));

    const auto keypad = std::find_if(kKeypad.begin(), kKeypad.end(), [&](const KeyTo& k) { return k.key == key; });
    if (keypad != kKeypad.end()) {
        if ((modifiers & KMOD_NUM) || textFollows) return std::nullopt;
        key = keypad->to;
    }
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    if (ctrl && key == SDLK_LEFT) return extendedKey(scan::CtrlLeft);
    if (ctrl && key == SDLK_RIGHT) return extendedKey(scan::CtrlRight);
    const auto extended =
        std::find_if(kExtended.begin(), kExtended.end(), [&](const KeyScan& k) { return k.key == key; });
    if (extended != kExtended.end()) return extendedKey(extended->scanCode);
    return std::nullopt;
}

void pushText(std::string_view utf8, Keyboard& keyboard)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto u = nextUtf8(utf8, pos);
        if (!u) {
            ++pos;
            continue;
        }
        if (*u < 32 || *u == 127) continue;
        if (const auto c = unicodeToCp850(*u)) keyboard.push(ordinaryKey(*c));
    }
}

std::unique_ptr<WindowHost> WindowHost::open(int scale, std::string& error, std::string& notice)
{
    const QuietStart quiet;  // until SDL is torn down on a failure
    std::unique_ptr<WindowHost> host(new WindowHost);  // its destructor tears SDL down, however far this gets
    const auto fail = [&](const std::string& reason) {
        error = noWindow(reason.empty() ? "" : "SDL : " + reason);
        return nullptr;
    };
    // A program that waits for a key should not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    if (showsNothing()) return fail("");

    const int factor = windowScale(scale, notice);
    host->window_ = SDL_CreateWindow("sprite12", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * factor,
                                     kHeight * factor, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!host->window_) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(host->window_, kWidth, kHeight);
    host->renderer_ = SDL_CreateRenderer(host->window_, -1, 0);
    if (!host->renderer_) return fail(SDL_GetError());
    // Whatever the window's size, the whole picture at the largest whole scale
    // that fits, centred on black.
    if (SDL_RenderSetLogicalSize(host->renderer_, kWidth, kHeight) != 0 ||
        SDL_RenderSetIntegerScale(host->renderer_, SDL_TRUE) != 0 || !host->makeTexture())
        return fail(SDL_GetError());

    // The mouse plays no part: its moves need not wake the waits.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    return host;
}

WindowHost::~WindowHost()
{
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowHost::makeTexture()
{
    if (!texture_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    return texture_ != nullptr;
}

void WindowHost::look(const Frame& frame, Keyboard& keyboard)
{
    drain(keyboard);
    endIfClosed();
    if (SDL_GetTicks64() - lastPresent_ >= kLookIntervalMs) show(frame);
}

void WindowHost::waitForInput(const Frame& frame, Keyboard& keyboard)
{
    show(frame);
    waitEvents(keyboard, -1);
}

void WindowHost::pause(const Frame& frame, Keyboard& keyboard, int seconds)
{
    waitForInputUntil(frame, keyboard, 1000 * std::max(seconds, 0));
}

void WindowHost::waitForInputUntil(const Frame& frame, Keyboard& keyboard, int milliseconds)
{
    const std::uint64_t end = SDL_GetTicks64() + static_cast<std::uint64_t>(std::max(milliseconds, 0));
    for (;;) {
        show(frame);
        if (!keyboard.empty()) return;
        const std::uint64_t now = SDL_GetTicks64();
        if (now >= end) return;
        waitEvents(keyboard, static_cast<int>(std::min<std::uint64_t>(end - now, INT_MAX)));
    }
}

void WindowHost::showFailure(const Frame& frame)
{
    // Keys typed before the message appeared would take it away unread.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    Keyboard anyKey;
    while (!closed_ && anyKey.empty()) {
        show(frame);
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) return;
        handle(event, anyKey);
    }
}

void WindowHost::title(std::string_view utf8)
{
    SDL_SetWindowTitle(window_, std::string(utf8).c_str());
}

void WindowHost::show(const Frame& frame)
{
    if (stale_ || &frame.screen != shownScreen_ || frame.screen.version() != shownVersion_ ||
        frame.inputCursor != shownCursor_)
        upload(frame);
    if (redraw_) present();
}

void WindowHost::upload(const Frame& frame)
{
    if (!makeTexture()) return;  // stays stale: tried again
    const Screen& screen = frame.screen;
    const Palette& palette = screen.palette();
    const auto screenRow = [&](int y) { return screen.pixels().begin() + y * kWidth; };
    const auto shownRow = [&](int y) { return shownPixels_.begin() + y * kWidth; };

    // The band of rows that differ from what the texture holds, empty when top >= bottom.
    int top = kHeight, bottom = 0;
    const auto widen = [&](int from, int to) {
        top = std::min(top, from);
        bottom = std::max(bottom, to);
    };
    if (stale_ || palette != shownPalette_) {
        widen(0, kHeight);
    } else {
        const auto differs = [&](int y) { return !std::equal(screenRow(y), screenRow(y + 1), shownRow(y)); };
        int first = 0, last = kHeight - 1;
        while (first < kHeight && !differs(first)) ++first;
        while (last > first && !differs(last)) --last;
        if (first < kHeight) widen(first, last + 1);
        // The cursor lives only in the texture: where it was and where it goes.
        if (frame.inputCursor != shownCursor_) {
            for (const auto& cursor : {shownCursor_, frame.inputCursor})
                if (const auto bar = cursorBar(cursor)) widen(bar->top, bar->bottom);
        }
    }

    if (top < bottom) {
        const SDL_Rect band{0, top, kWidth, bottom - top};
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &band, &texels, &pitch) != 0) return;  // stays as it was: tried again
        std::array<Uint32, 16> colours;
        std::transform(palette.begin(), palette.end(), colours.begin(), argb);
        const auto row = [&](int y) {
            return reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + (y - top) * pitch);
        };
        const auto colourOf = [&](std::uint8_t index) { return colours[index & 15]; };
        for (int y = top; y < bottom; ++y) std::transform(screenRow(y), screenRow(y + 1), row(y), colourOf);
        if (const auto bar = cursorBar(frame.inputCursor)) {
            for (int y = std::max(bar->top, top); y < std::min(bar->bottom, bottom); ++y)
                std::fill_n(row(y) + bar->left, 8, colours[15]);
        }
        SDL_UnlockTexture(texture_);
        std::copy(screenRow(top), screenRow(bottom), shownRow(top));
        shownPalette_ = palette;
        redraw_ = true;
    }
    shownScreen_ = &screen;
    shownVersion_ = screen.version();
    shownCursor_ = frame.inputCursor;
    stale_ = false;
}

void WindowHost::present()
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars around the picture
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
    lastPresent_ = SDL_GetTicks64();
}

void WindowHost::waitEvents(Keyboard& keyboard, int timeoutMs)
{
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) {
        handle(event, keyboard);
        drain(keyboard);
    } else if (timeoutMs < 0) {
        // Without this the machine would call again at once, round and round.
        throw ServiceFailure(std::string("La fenêtre ne reçoit plus d'événements (SDL : ") + SDL_GetError() + ")");
    }
    endIfClosed();
}

void WindowHost::drain(Keyboard& keyboard)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, keyboard);
}

void WindowHost::handle(const SDL_Event& event, Keyboard& keyboard)
{
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN: press(event.key, keyboard); break;
    case SDL_TEXTINPUT: pushText(event.text.text, keyboard); break;
    case SDL_RENDER_TARGETS_RESET: stale_ = true; break;
    case SDL_RENDER_DEVICE_RESET:
        // The textures are lost with the device: the next upload makes a new one.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        stale_ = true;
        break;
    default: break;
    }
}

void WindowHost::press(const SDL_KeyboardEvent& event, Keyboard& keyboard)
{
    const SDL_Keysym& k = event.keysym;
    if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
        if (!event.repeat) toggleFullScreen();
        return;
    }
    if (auto key = keyOfPress(k.sym, k.mod, textIsNext())) keyboard.push(std::move(*key));
}

void WindowHost::toggleFullScreen()
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window_, 0);
        if (windowed_) {
            SDL_SetWindowSize(window_, windowed_->w, windowed_->h);
            SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
        }
    } else {
        // Without a window manager nobody takes SDL's request: the window would
        // keep its size while SDL took it for the display's, and SDL would keep
        // the display's on the way back. The window is moved and sized by
        // hand, there and back.
        windowed_.reset();
        SDL_Rect display;
        if (!framed(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
            windowed_.emplace();
            SDL_GetWindowPosition(window_, &windowed_->x, &windowed_->y);
            SDL_GetWindowSize(window_, &windowed_->w, &windowed_->h);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    redraw_ = true;
}

void WindowHost::endIfClosed() const
{
    if (closed_) throw ProgramEnd{0};
}

}  // namespace rt
