// The SCREEN 12 picture: 640x480 pixels of colour indices 0-15 and the 16 colour
// registers of the VGA, six bits per component.
#pragma once

#include <array>
#include <cstdint>

namespace rt {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0;  // 0-63 each
    bool operator==(const Rgb6&) const = default;
};

using Palette = std::array<Rgb6, 16>;

// The registers as SCREEN 12 sets them: the 16 standard colours of the VGA.
Palette standardPalette();

// An 8-bit component as the host shows a 6-bit level: (v<<2)|(v>>4).
std::uint8_t to8bit(std::uint8_t level6);

class Screen {
public:
    Screen();

    std::uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
    const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }
    const Palette& palette() const { return palette_; }
    void setRegister(int index, Rgb6 colour);

    // Every change bumps the version, so a front end redraws only what changed.
    std::uint64_t version() const { return version_; }

    void clear();
    // Pixels off the screen are not drawn; POINT there gives -1, as QuickBASIC does.
    void pset(int x, int y, int colour);
    // The 640 indices of row y (0-479), for a routine that draws many pixels
    // at once and keeps them within 0-15; the row counts as changed.
    std::uint8_t* writableRow(int y)
    {
        touch();
        return &pixels_[static_cast<std::size_t>(y) * kWidth];
    }
    int point(int x, int y) const;
    void line(int x1, int y1, int x2, int y2, int colour);
    void box(int x1, int y1, int x2, int y2, int colour);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    // The picture moves up by `rows` pixel rows; the rows uncovered at the bottom become colour 0.
    void scrollUp(int rows);

private:
    void touch() { ++version_; }

    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
    Palette palette_;
    std::uint64_t version_ = 0;
};

}  // namespace rt
