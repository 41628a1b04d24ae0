/*
 * Draws a fixed set of pictures in memory, from pixel-art characters to smooth gradients, and
 * hands them out through pictures(). Each drawing function fills a Canvas with shapes, which are
 * yes-or-no tests on a point, and later shapes cover or blend over earlier ones. Colours come from
 * rgb(), mix() and ramp(), and done() ends the drawing by moving the picture out of its canvas.
 * The random generators have fixed seeds and are read pixel by pixel or spot by spot, so one draw
 * more or less changes what is drawn after it in that picture.
 */
#include "palette_corpus.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace corpus {
namespace {

using Shape = std::function<bool(double x, double y)>;

// An ellipse, its edge included. Both radii are divisors, so neither may be zero.
Shape disc(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}

// Left and top are inside, right and bottom are not, so boxes that share an edge do not overlap:
// from 7 to 11, the pixel centres 7.5 to 10.5 fall inside, four columns.
Shape box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// Clamping lets callers add noise or go past the end of a mix without a component wrapping round.
// The colour is opaque.
Rgba rgb(int r, int g, int b) { return {static_cast<std::uint8_t>(std::clamp(r, 0, 255)), static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
                                        static_cast<std::uint8_t>(std::clamp(b, 0, 255)), 255}; }

// Gives p at t = 0 and q at t = 1; beyond that range it extrapolates and rgb() clamps. From 10 to
// 20 at t = 0.25 is 12.5, rounded to 13. The result is opaque whatever the alpha of p and q.
Rgba mix(const Rgba& p, const Rgba& q, double t)
{
    const auto m = [&](std::uint8_t a, std::uint8_t b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return rgb(m(p.r, q.r), m(p.g, q.g), m(p.b, q.b));
}

// A shading ramp of `count` colours from `dark` to `light`, as artists pick
// them: the hue turns a little towards warm in the light.
std::vector<Rgba> ramp(const Rgba& dark, const Rgba& light, int count)
{
    std::vector<Rgba> colours;
    for (int i = 0; i < count; ++i) {
        // Both ends are included: five colours fall at t = 0, 0.25, 0.5, 0.75 and 1. A single
        // colour would divide by zero, so it takes the dark end.
        const double t = count == 1 ? 0 : static_cast<double>(i) / (count - 1);
        Rgba c = mix(dark, light, t);
        // Adds 0 to 8 to the red as t grows, held at 255 because the cast back to a byte would
        // wrap.
        c.r = static_cast<std::uint8_t>(std::min(255, c.r + static_cast<int>(8 * t)));
        colours.push_back(c);
    }
    return colours;
}

// Holds the picture being drawn, its pixels row by row from the top. The drawing methods return
// the canvas so that calls can be chained, and they scan the whole picture, so a shape may reach
// past the borders without clipping.
class Canvas {
public:
    Canvas(std::string name, int width, int height, Rgba background = {})
        : picture_{std::move(name), "", width, height, std::vector<Rgba>(static_cast<std::size_t>(width * height), background)}
    {
    }
    // Does not check its arguments: callers stay within the picture or ask inside() first.
    Rgba& at(int x, int y) { return picture_.pixels[static_cast<std::size_t>(y * picture_.width + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < picture_.width && y < picture_.height; }

    // Hard-edged, as pixel art is drawn.
    Canvas& paint(const Shape& shape, const Rgba& colour)
    {
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x)
                if (shape(x + 0.5, y + 0.5)) at(x, y) = colour;
        return *this;
    }
    // Shaded by a ramp: light from the top left of the shape's box.
    Canvas& shade(const Shape& shape, const std::vector<Rgba>& colours, double cx, double cy, double size)
    {
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x) {
                if (!shape(x + 0.5, y + 0.5)) continue;
                // The shape's centre gets 0.5, the middle of the ramp, and light falls towards the
                // bottom right. With size 6 and five colours, a point 3 left of and 3 above the
                // centre gets 0.5 + 6 / 15 = 0.9, index 4, the lightest.
                const double light = 0.5 - ((x + 0.5 - cx) + (y + 0.5 - cy)) / (2.5 * size);
                // Far corners go below 0 or past the last colour, hence the clamp. It needs a ramp
                // of at least one colour.
                const int i = std::clamp(static_cast<int>(light * static_cast<double>(colours.size())), 0, static_cast<int>(colours.size()) - 1);
                at(x, y) = colours[static_cast<std::size_t>(i)];
            }
        return *this;
    }
    // Anti-aliased: each pixel takes the colour by the share of 4x4 samples inside.
    Canvas& smooth(const Shape& shape, const std::function<Rgba(double, double)>& colour)
    {
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x) {
                int inside = 0;
                // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction;
                // s % 4 is the column and s / 4 the row.
                for (int s = 0; s < 16; ++s) inside += shape(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
                if (inside == 0) continue;
                Rgba& p = at(x, y);
                const Rgba c = colour(x + 0.5, y + 0.5);
                // An empty pixel keeps the full colour and takes the share as its alpha: 8 samples
                // of 16 give 127. Any other pixel is blended with the colour by that share and
                // comes out of mix() opaque.
                p = p.a == 0 ? Rgba{c.r, c.g, c.b, static_cast<std::uint8_t>(inside * 255 / 16)} : mix(p, c, inside / 16.0);
            }
        return *this;
    }
    // A dark line round the opaque pixels, on the transparent ones beside them.
    Canvas& outline(const Rgba& colour)
    {
        // The edge is gathered first and coloured after the scan, so every test reads the picture
        // as it was before the line.
        std::vector<std::pair<int, int>> edge;
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x) {
                if (at(x, y).a != 0) continue;
                // Diagonal neighbours do not count, nor do partly transparent ones. A neighbour
                // with the line's own red and green is not taken for the shape, so a second call
                // with the same colour does not thicken the line. inside() comes first because
                // at() has no check of its own.
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (inside(x + dx, y + dy) && at(x + dx, y + dy).a == 255 && !(at(x + dx, y + dy).r == colour.r && at(x + dx, y + dy).g == colour.g)) {
                        edge.emplace_back(x, y);
                        break;
                    }
            }
        for (const auto& [x, y] : edge) at(x, y) = colour;
        return *this;
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    Picture done(std::string set = "")
    {
        picture_.set = std::move(set);
        return std::move(picture_);
    }

private:
    Picture picture_;
};

// A character of 24x32 (or larger): head, body, arms, legs and boots, each
// shaded by a ramp of its own, an outline round it all.
Picture character(const std::string& name, int scale, const Rgba& body, const Rgba& hair, const Rgba& skin, const std::string& set)
{
    // Coordinates below are on the 24x32 grid and multiplied by the scale; the outline alone stays
    // one pixel wide at any scale.
    const double k = scale;
    Canvas c(name, 24 * scale, 32 * scale);
    // For a body of (60, 140, 70), the dark end is (30, 62, 46) and the light end (128, 180, 135),
    // to which ramp() adds 8 of red.
    const auto bodyRamp = ramp(mix(body, rgb(10, 10, 30), 0.6), mix(body, rgb(255, 255, 255), 0.35), 5);
    const auto skinRamp = ramp(mix(skin, rgb(60, 20, 20), 0.5), mix(skin, rgb(255, 240, 220), 0.3), 4);
    const auto hairRamp = ramp(mix(hair, rgb(0, 0, 0), 0.5), mix(hair, rgb(255, 255, 200), 0.25), 3);
    const auto boots = ramp(rgb(40, 24, 16), rgb(120, 80, 50), 3);
    // Order is depth: boots cover the legs, hands the arms, hair the head, and the eyes and belt
    // come last. The outline has to follow them all, as it is traced round the finished figure.
    c.shade(box(7 * k, 20 * k, 11 * k, 29 * k), ramp(rgb(30, 30, 60), rgb(90, 90, 140), 3), 9 * k, 24 * k, 4 * k)
        .shade(box(13 * k, 20 * k, 17 * k, 29 * k), ramp(rgb(30, 30, 60), rgb(90, 90, 140), 3), 15 * k, 24 * k, 4 * k)
        .shade(box(6 * k, 28 * k, 11 * k, 31 * k), boots, 8 * k, 29 * k, 3 * k)
        .shade(box(13 * k, 28 * k, 18 * k, 31 * k), boots, 15 * k, 29 * k, 3 * k)
        .shade(disc(12 * k, 16 * k, 6 * k, 6.5 * k), bodyRamp, 12 * k, 16 * k, 6 * k)
        .shade(box(3 * k, 11 * k, 6 * k, 20 * k), bodyRamp, 4.5 * k, 15 * k, 3 * k)
        .shade(box(18 * k, 11 * k, 21 * k, 20 * k), bodyRamp, 19.5 * k, 15 * k, 3 * k)
        .shade(disc(4.5 * k, 21 * k, 1.8 * k, 1.8 * k), skinRamp, 4.5 * k, 21 * k, 2 * k)
        .shade(disc(19.5 * k, 21 * k, 1.8 * k, 1.8 * k), skinRamp, 19.5 * k, 21 * k, 2 * k)
        .shade(disc(12 * k, 6.5 * k, 5 * k, 5.2 * k), skinRamp, 12 * k, 6.5 * k, 5 * k)
        .shade(disc(12 * k, 3.5 * k, 5.4 * k, 3 * k), hairRamp, 12 * k, 3 * k, 4 * k)
        .paint(box(9 * k, 6 * k, 10 * k, 8 * k), rgb(20, 16, 30))
        .paint(box(14 * k, 6 * k, 15 * k, 8 * k), rgb(20, 16, 30))
        .paint(box(8 * k, 19 * k, 16 * k, 20.5 * k), rgb(90, 60, 20))
        .outline(rgb(24, 16, 32));
    return c.done(set);
}

// Tiles of 16x16: grass, stone bricks, water, dirt and a flower bed, each
// in a ramp with the speckles of pixel art.
Picture tiles()
{
    Canvas c("TUILES", 96, 64, rgb(0, 0, 0));
    std::mt19937 random(3);
    const auto grass = ramp(rgb(30, 80, 30), rgb(120, 200, 70), 4), stone = ramp(rgb(70, 70, 80), rgb(170, 170, 180), 4);
    const auto water = ramp(rgb(20, 40, 120), rgb(90, 160, 230), 4), dirt = ramp(rgb(70, 40, 20), rgb(170, 120, 70), 4);
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 6; ++tx) {
            // The kind moves by 1 to the right and by 2 downwards, so no tile touches its own kind
            // along a side: the first row is 0 1 2 3 4 0, the second 2 3 4 0 1 2.
            const int kind = (tx + ty * 2) % 5;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Drawn for every pixel, used or not, so a change to one kind's pattern leaves
                    // the speckles of the other tiles alone.
                    const int n = static_cast<int>(random() % 100);
                    Rgba p;
                    // The thresholds on n are percentages: half the grass takes colour 1, 30%
                    // colour 2, 15% the darkest and 5% the lightest. Brick joints fall on each
                    // eighth row and each sixteenth column, moved by 8 in the lower course: x = 15
                    // above, x = 7 below.
                    if (kind == 0) p = grass[static_cast<std::size_t>(n < 50 ? 1 : n < 80 ? 2 : n < 95 ? 0 : 3)];
                    else if (kind == 1) p = (y % 8 == 7 || (x + (y / 8) * 8) % 16 == 15) ? stone[0] : stone[static_cast<std::size_t>(y % 8 < 2 ? 3 : n < 70 ? 2 : 1)];
                    else if (kind == 2) p = water[static_cast<std::size_t>((x + 2 * y + tx * 3) % 11 == 0 ? 3 : (y + x / 4) % 5 == 0 ? 2 : n < 60 ? 1 : 0)];
                    else if (kind == 3) p = dirt[static_cast<std::size_t>(n < 40 ? 1 : n < 75 ? 2 : n < 92 ? 0 : 3)];
                    else p = (x % 5 == 2 && y % 5 == 2) ? (n < 50 ? rgb(230, 60, 80) : rgb(250, 220, 60)) : grass[static_cast<std::size_t>(n < 60 ? 1 : 2)];
                    c.at(tx * 16 + x, ty * 16 + y) = p;
                }
        }
    return c.done();
}

// An icon of 64x64, anti-aliased: a sky's gradient, soft clouds, a sun, a
// green hill and a red roof.
Picture icon()
{
    Canvas c("ICONE", 64, 64);
    c.smooth(disc(32, 32, 31, 31), [](double, double y) { return mix(rgb(40, 110, 200), rgb(150, 205, 245), y / 64); });
    c.smooth(disc(46, 16, 7, 7), [](double, double) { return rgb(255, 220, 80); });
    // Each cloud is a centre and a radius, flattened to 0.8 of its height. The colour function
    // copies cy and r under new names because C++17 lambdas cannot capture structured bindings
    // directly.
    for (const auto& [cx, cy, r] : {std::tuple{18.0, 18.0, 6.0}, {25.0, 15.0, 7.5}, {32.0, 19.0, 5.5}, {38.0, 28.0, 5.0}, {44.0, 30.0, 6.5},
                                    {50.0, 28.0, 4.5}, {12.0, 30.0, 4.0}, {20.0, 33.0, 5.0}, {28.0, 31.0, 3.5}})
        c.smooth(disc(cx, cy, r, r * 0.8), [cy = cy, r = r](double, double y) { return mix(rgb(255, 255, 255), rgb(185, 200, 220), std::clamp((y - cy + r) / (2 * r), 0.0, 1.0)); });
    // The second condition keeps the hill within the sky's circle; without it the ground would
    // fill the icon's lower corners.
    c.smooth([](double x, double y) { return y > 44 + 6 * std::sin(x / 9) && (x - 32) * (x - 32) + (y - 32) * (y - 32) < 31 * 31; },
             [](double x, double y) { return mix(rgb(60, 170, 60), rgb(20, 90, 30), std::clamp((y - 40) / 24 + x / 200, 0.0, 1.0)); });
    // A triangle with its tip at (22, 34), widening by 1.2 a side for each row down to 12 a side
    // at y = 44, where the wall starts.
    c.smooth([](double x, double y) { return y > 34 && y < 44 && std::abs(x - 22) < (y - 34) * 1.2; }, [](double, double y) { return mix(rgb(220, 60, 40), rgb(140, 30, 30), (y - 34) / 10); });
    c.smooth(box(15, 44, 29, 52), [](double x, double) { return mix(rgb(230, 220, 190), rgb(170, 150, 120), (x - 15) / 14); });
    return c.done();
}

// A level of 320x200: a sky's smooth gradient, far hills in noise, brick
// platforms, coins and a few enemies: over a thousand colours.
Picture level()
{
    Canvas c("NIVEAU", 320, 200);
    std::mt19937 random(9);
    // The largest t is (199 + 319 * 0.15) / 250, about 0.99, so the gradient does not reach its
    // end colour.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) c.at(x, y) = mix(rgb(30, 60, 140), rgb(250, 180, 150), (y + x * 0.15) / 250.0);
    for (int x = 0; x < 320; ++x) {
        // The two waves add up to at most 25, so the ridge stays between 95 and 145 and the loop
        // below starts within the picture.
        const double top = 120 + 18 * std::sin(x / 23.0) + 7 * std::sin(x / 7.0);
        for (int y = static_cast<int>(top); y < 200; ++y) {
            // n moves the three components together, a change of brightness; m pushes green and
            // blue apart, a slight change of hue.
            const int n = static_cast<int>(random() % 40) - 20, m = static_cast<int>(random() % 4) - 2;
            c.at(x, y) = mix(rgb(70 + n, 110 + n + m, 90 + n - m), rgb(20, 50, 40), (y - top) / 80.0);
        }
    }
    const auto brick = ramp(rgb(90, 40, 30), rgb(200, 110, 70), 4);
    // Left, top and width of each platform, two courses of 8 rows. The joints are counted from the
    // picture's left border, not the platform's, so all platforms share one grid.
    for (const auto& [left, top, width] : {std::tuple{20, 150, 80}, {130, 120, 64}, {220, 160, 96}, {60, 90, 48}})
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + width; ++x)
                c.at(x, y) = (y - top) % 8 == 7 || (x + ((y - top) / 8) * 8) % 16 == 0 ? brick[0] : brick[static_cast<std::size_t>((y - top) % 8 < 2 ? 3 : 2)];
    for (int k = 0; k < 14; ++k) {
        const double cx = 30 + k * 21, cy = 80 + 10 * std::sin(k);
        // shade() returns the canvas, so at() can set the coin's white glint in the same
        // statement, once the shading under it is done.
        c.shade(disc(cx, cy, 3.5, 4), ramp(rgb(160, 110, 0), rgb(255, 240, 120), 4), cx, cy, 4).at(static_cast<int>(cx) - 1, static_cast<int>(cy) - 2) = rgb(255, 255, 255);
    }
    for (int k = 0; k < 5; ++k) {
        const double cx = 40 + k * 60, cy = 185;
        c.shade(disc(cx, cy, 7, 6), ramp(rgb(80, 0, 90), rgb(220, 120, 230), 4), cx, cy, 7)
            .paint(box(cx - 3, cy - 3, cx - 1, cy), rgb(255, 255, 255))
            .paint(box(cx + 1, cy - 3, cx + 3, cy), rgb(255, 255, 255));
    }
    return c.done();
}

// A sheet of key prompts: big grey key caps with white letters on a dark
// ground, and small coloured icons of a few dozen pixels: 33 colours.
Picture keys()
{
    Canvas c("TOUCHES", 192, 128, rgb(28, 30, 36));
    const Rgba cap = rgb(140, 140, 146), edge = rgb(96, 96, 104), light = rgb(184, 184, 190), white = rgb(255, 255, 255);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const int left = 6 + col * 37, top = 6 + row * 40;
            // Each box covers part of the one before: the edge colour stays visible for one pixel
            // at the top and sides and four at the bottom, and the light strip takes the cap's
            // first two rows.
            c.paint(box(left, top, left + 32, top + 32), edge).paint(box(left + 1, top + 1, left + 31, top + 28), cap)
                .paint(box(left + 1, top + 1, left + 31, top + 3), light);
            // A letter: strokes of a block capital.
            const int shape = row * 5 + col;
            // Every key has this left stroke; remainders of its number choose the others. Key 6
            // gets the top, middle and right strokes but not the bottom one.
            c.paint(box(left + 9, top + 7, left + 12, top + 23), white);
            if (shape % 2 == 0) c.paint(box(left + 9, top + 7, left + 23, top + 10), white);
            if (shape % 3 == 0) c.paint(box(left + 9, top + 14, left + 20, top + 17), white);
            if (shape % 4 != 1) c.paint(box(left + 20, top + 7, left + 23, top + 23), white);
            if (shape % 5 == 2) c.paint(box(left + 9, top + 20, left + 23, top + 23), white);
        }
    // Small icons: 29 colours of about 40 pixels each, in the gaps.
    std::mt19937 random(33);
    for (int k = 0; k < 29; ++k) {
        const Rgba colour = rgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256), static_cast<int>(random() % 256));
        // The first 15 icons stand in a row under the keys, 12 apart. The others go in pairs to
        // the 8-pixel gaps between key rows, at y = 38 and y = 78: k = 18 lands at left 34, top
        // 78.
        const int left = k < 15 ? 4 + k * 12 : 8 + (k - 15) / 2 * 26, top = k < 15 ? 120 : 38 + (k - 15) % 2 * 40;
        c.paint(disc(left + 3.5, top + 3.5, 3.6, 3.6), colour);
    }
    return c.done();
}

// A few large areas of one colour, and many small spots of many colours.
Picture areas()
{
    Canvas c("AIRES", 160, 120, rgb(60, 120, 200));
    c.paint(box(0, 80, 160, 120), rgb(90, 160, 60)).paint(box(100, 20, 150, 80), rgb(200, 190, 170));
    std::mt19937 random(12);
    std::vector<Rgba> spots;
    for (int k = 0; k < 40; ++k) spots.push_back(rgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256), static_cast<int>(random() % 256)));
    for (int k = 0; k < 160; ++k) {
        // Spots are at most 3 wide and 2 high, so these ranges keep them whole within the 160x120
        // picture.
        const int x = static_cast<int>(random() % 156), y = static_cast<int>(random() % 116);
        // Each of the 40 colours is used for four spots, though a later spot may cover an earlier
        // one.
        c.paint(box(x, y, x + 1 + k % 3, y + 1 + k % 2), spots[static_cast<std::size_t>(k % 40)]);
    }
    return c.done();
}

// At most 16 colours, none of them on the DAC's levels.
Picture few(const std::string& name, unsigned seed, int colours)
{
    std::mt19937 random(seed);
    std::vector<Rgba> table;
    for (int k = 0; k < colours; ++k) table.push_back(rgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256), static_cast<int>(random() % 256)));
    Canvas c(name, 48, 40);
    // Blocks of 6x5 pixels step through the table. The last term is 1 where x * y leaves 6 when
    // divided by 7, and 0 elsewhere: at (2, 3) it puts a speck of colour 1 in a block of colour 0.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) c.at(x, y) = table[static_cast<std::size_t>((x / 6 + y / 5 * 3 + (x * y) % 7 / 6) % colours)];
    return c.done();
}

}  // namespace

std::vector<Picture> pictures()
{
    // Names must differ, since make_samples writes each picture to a file called after its name.
    std::vector<Picture> all{
        character("HEROS", 2, rgb(60, 140, 70), rgb(150, 80, 30), rgb(240, 180, 140), ""),
        tiles(),
        icon(),
        level(),
        keys(),
        areas(),
        few("PEU16", 41, 16),
        few("PEU9", 42, 9),
        few("PEU5", 43, 5),
    };
    // The three tables are read side by side, one entry of each per character, so their lengths
    // and the loop's bound must agree.
    const Rgba bodies[] = {rgb(150, 200, 250), rgb(200, 50, 50), rgb(240, 200, 60), rgb(120, 60, 160), rgb(60, 160, 150)};
    const Rgba hairs[] = {rgb(60, 40, 20), rgb(250, 230, 120), rgb(30, 30, 30), rgb(200, 80, 20), rgb(230, 230, 230)};
    const Rgba skins[] = {rgb(240, 190, 150), rgb(200, 140, 100), rgb(140, 90, 60), rgb(250, 210, 180), rgb(170, 110, 80)};
    for (int k = 0; k < 5; ++k)
        all.push_back(character("PERSO" + std::to_string(k + 1), 1, bodies[k], hairs[k], skins[k], "PERSOS"));
    return all;
}

}  // namespace corpus
