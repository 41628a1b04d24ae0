// The page's host: the picture on the page's canvas, keys from the page's
// keyboard events. Every wait hands the browser its thread back (Asyncify)
// until a key comes or the pause is over, so a waiting page costs no
// processor time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "machine/host.h"

namespace web {

class PageHost : public rt::Host {
public:
    // The keys typed on the page before this run are not for it.
    PageHost();

    void look(const rt::Frame& frame, rt::Keyboard& keyboard) override;
    void waitForInput(const rt::Frame& frame, rt::Keyboard& keyboard) override;
    void pause(const rt::Frame& frame, rt::Keyboard& keyboard, int seconds) override;
    void waitForInputUntil(const rt::Frame& frame, rt::Keyboard& keyboard, int milliseconds) override;
    void showFailure(const rt::Frame& frame) override;
    void title(std::string_view utf8) override;

private:
    // Hands the page the picture when it changed since it last had it.
    void show(const rt::Frame& frame);

    const rt::Screen* shownScreen_ = nullptr;
    std::uint64_t shownVersion_ = 0;
    std::optional<std::pair<int, int>> shownCursor_;
};

// A key the page's keyboard brought: kept for the running program's next look.
// Past the BIOS buffer's capacity keys are lost, as they were.
void typed(std::string key);

}  // namespace web
