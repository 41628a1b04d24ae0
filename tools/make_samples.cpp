// Writes the sample working directory: the reference palette, a few sprites
// whose widths exercise the viewer's byte-alignment cases, a sheet of
// animation frames as an editor saves it (PNG with transparency) and an
// animation as an Aseprite file, with its layers and tags. With --palettes,
// the pictures palettes are measured on instead (tools/palette_corpus.h).

#include "aseprite_writer.h"
#include "bmp_writer.h"
#include "palette_corpus.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Standard palette indices used by the drawings.
enum Colour : uint8_t {
    Transparent = 0, Blue = 1, Cyan = 3, Red = 4, Brown = 6, LightGrey = 7, DarkGrey = 8,
    LightBlue = 9, LightCyan = 11, LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15,
};

// Shapes are tested at pixel centres, so drawings stay independent of rounding.
using Shape = std::function<bool(double x, double y)>;

struct Point {
    double x, y;
};

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

Shape polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](double x, double y) {
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point& a = corners[i];
            const Point& b = corners[j];
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside;
    };
}

// The classic implicit heart (u²+v²-1)³ ≤ u²v³, scaled by `size` pixels per unit.
Shape heart(double cx, double cy, double size) {
    return [=](double x, double y) {
        const double u = (x - cx) / size, v = (cy - y) / size;
        const double q = u * u + v * v - 1.0;
        return q * q * q <= u * u * v * v * v;
    };
}

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Transparent) {}

    Canvas& paint(const Shape& shape, uint8_t colour) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (shape(x + 0.5, y + 0.5)) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
        return *this;
    }

    std::vector<uint8_t> toBmp() const { return tools::bmp4(width_, height_, pixels_, tools::vgaPalette()); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// A coin turning, 8 frames of 16x16 in 4 columns and 2 rows: the standard
// colours on a transparent background, with an opaque black rim that the
// colour-0 rule of a bitmap could not keep.
std::vector<uint8_t> coinSheet(int& width, int& height) {
    width = 64, height = 32;
    const auto vga = tools::vgaPalette();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int k = 0; k < 8; ++k) {
        const double turn = std::cos(k * 3.14159265358979 / 8), rx = 0.5 + 5.8 * std::fabs(turn);
        const double cx = k % 4 * 16 + 8.0, cy = k / 4 * 16 + 8.0;
        const Shape rim = ellipse(cx, cy, rx + 1, 7.0), face = ellipse(cx, cy, rx, 6.0);
        const Shape shine = ellipse(cx - rx / 3, cy - 2.2, std::max(0.6, rx / 4), 1.4);
        for (int y = k / 4 * 16; y < k / 4 * 16 + 16; ++y)
            for (int x = k % 4 * 16; x < k % 4 * 16 + 16; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                if (!rim(px, py)) continue;
                const Colour colour = shine(px, py) ? White : face(px, py) ? (turn > 0 ? Yellow : Brown) : Transparent;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = vga[colour].r, p[1] = vga[colour].g, p[2] = vga[colour].b, p[3] = 255;
            }
    }
    return rgba;
}

void writeRgbaPng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("impossible d'écrire " + file.string() + " : " + image.message);
}

// A thick segment from (x1, y1) to (x2, y2), `width` across.
Shape limb(double x1, double y1, double x2, double y2, double width) {
    const double length = std::hypot(x2 - x1, y2 - y1), nx = (y1 - y2) / length * width / 2,
                 ny = (x2 - x1) / length * width / 2;
    return polygon({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}});
}

// Someone walking to the right, 24x32: six frames of a stride (frames 0-5),
// then a jump, crouched (6) and in the air (7). Two layers: "jambes", the legs
// and the far arm behind, and "corps", the body, the head and the near arm.
std::pair<Canvas, Canvas> walker(int k) {
    Canvas behind(24, 32), front(24, 32);
    const double stride = k < 6 ? std::sin((k + 0.5) * 3.14159265358979 / 3) : 0;
    // The body drops as the legs part, crouches for the jump, rises in the air.
    const double lift = k == 6 ? 3 : k == 7 ? -2 : (std::fabs(stride) > 0.75 ? 1 : 0);
    const double hip = 20 + lift, shoulder = 12 + lift;
    const Point foot[2] = {k == 6 ? Point{8, 30} : k == 7 ? Point{9, 26} : Point{12 + 5 * stride, 30},
                           k == 6 ? Point{16, 30} : k == 7 ? Point{16, 25} : Point{12 - 5 * stride, 30}};
    const Point hand[2] = {k == 7 ? Point{6, 7} : Point{12 - 4 * stride, 18 + lift},
                           k == 7 ? Point{19, 7} : Point{12 + 4 * stride, 18 + lift}};
    behind.paint(limb(12, shoulder, hand[1].x, hand[1].y, 2.2), Blue);
    for (const Point& f : foot) {
        behind.paint(limb(12, hip, f.x, f.y - 1, 2.6), DarkGrey);
        behind.paint(ellipse(f.x + 1, f.y, 2.2, 1.2), Red);
    }
    front.paint(polygon({{8, shoulder - 1}, {16, shoulder - 1}, {16, hip}, {8, hip}}), LightBlue)
        .paint(ellipse(12, shoulder - 6.5, 4.4, 4.8), Brown)
        .paint(ellipse(12.8, shoulder - 5.6, 3.8, 3.9), LightRed)
        .paint(ellipse(14.6, shoulder - 6.4, 0.6, 0.7), Blue)
        .paint(limb(12, shoulder, hand[0].x, hand[0].y, 2.2), Blue);
    return {std::move(behind), std::move(front)};
}

// The walk as an Aseprite file: an indexed sprite in the standard colours,
// index 0 transparent, its two layers, each frame's duration, and the tags
// "marche" (frames 0-5, forward) and "saut" (6-7, ping-pong).
std::string walk() {
    asefile::Sprite s;
    s.width = 24, s.height = 32;
    s.depth = asefile::Depth::indexed;
    for (const auto& c : tools::vgaPalette()) s.palette.push_back({c.r, c.g, c.b, 255});
    s.layers = {{.name = "jambes"}, {.name = "corps"}};
    for (int k = 0; k < 8; ++k) {
        const auto layers = walker(k);
        asefile::Frame frame;
        frame.durationMs = k < 6 ? 100 : k == 6 ? 150 : 250;
        int layer = 0;
        for (const Canvas* canvas : {&layers.first, &layers.second})
            frame.cels.push_back({.layer = layer++, .image = asefile::indexed(24, 32, [canvas](int x, int y) {
                                      return static_cast<int>(canvas->pixels()[static_cast<size_t>(y) * 24 + x]);
                                  })});
        s.frames.push_back(frame);
    }
    s.tags = {{.name = "marche", .from = 0, .to = 5}, {.name = "saut", .from = 6, .to = 7, .direction = 2}};
    return asefile::write(s);
}

// 4x4 squares of 4x4 pixels, colour = 4 * row + column.
Canvas paletteChart() {
    Canvas c(16, 16);
    for (int i = 0; i < 16; ++i) {
        const double left = 4.0 * (i % 4), top = 4.0 * (i / 4);
        c.paint([=](double x, double y) { return x >= left && x < left + 4 && y >= top && y < top + 4; },
                static_cast<uint8_t>(i));
    }
    return c;
}

Canvas ball() {
    Canvas c(23, 23);
    return c.paint(ellipse(11.5, 11.5, 11.3, 11.3), Red)
        .paint(ellipse(10.8, 10.8, 9.8, 9.8), LightRed)
        .paint(ellipse(8.0, 7.5, 4.0, 3.2), LightMagenta)
        .paint(ellipse(7.5, 7.0, 2.0, 1.6), White);
}

Canvas spaceship() {
    Canvas c(100, 50);
    return c.paint(polygon({{13, 18}, {13, 32}, {0, 25}}), Red)
        .paint(polygon({{13, 21}, {13, 29}, {4, 25}}), Yellow)
        .paint(polygon({{34, 19}, {58, 19}, {28, 2}, {20, 2}}), LightBlue)
        .paint(polygon({{34, 31}, {58, 31}, {28, 48}, {20, 48}}), Blue)
        .paint(polygon({{12, 20}, {18, 20}, {18, 30}, {12, 30}}), DarkGrey)
        .paint(polygon({{18, 17}, {72, 17}, {98, 25}, {72, 33}, {18, 33}}), DarkGrey)
        .paint(polygon({{18, 18}, {72, 18}, {95, 25}, {72, 32}, {18, 32}}), LightGrey)
        .paint(polygon({{18, 18}, {72, 18}, {84, 21.7}, {18, 21.7}}), White)
        .paint(polygon({{18, 29}, {81, 29}, {72, 32}, {18, 32}}), Red)
        .paint(ellipse(66, 21.5, 10, 5), Cyan)
        .paint(ellipse(66, 21, 8.5, 3.8), LightCyan)
        .paint(ellipse(62, 19.5, 3, 1.2), White)
        .paint(ellipse(30, 25.5, 2.2, 2.2), Brown)
        .paint(ellipse(39, 25.5, 2.2, 2.2), Brown)
        .paint(ellipse(48, 25.5, 2.2, 2.2), Brown);
}

Canvas loveHeart() {
    Canvas c(32, 32);
    return c.paint(heart(16, 17.3, 13.2), Red)
        .paint(heart(16, 17.0, 11.6), LightRed)
        .paint(ellipse(9.5, 9.5, 2.8, 2.0), LightMagenta)
        .paint(ellipse(9.0, 9.0, 1.3, 0.9), White);
}

// The palette corpus as RGBA PNGs, NAME.PNG each.
void writeCorpus(const std::filesystem::path& outDir) {
    for (const corpus::Picture& picture : corpus::pictures()) {
        std::vector<uint8_t> rgba;
        for (const corpus::Rgba& c : picture.pixels) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        writeRgbaPng(outDir / (picture.name + ".PNG"), picture.width, picture.height, rgba);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool corpus = argc == 3 && std::string(argv[1]) == "--palettes";
    if (argc != 2 && !corpus) {
        std::fprintf(stderr, "usage : %s [--palettes] DOSSIER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[argc - 1];
    const std::pair<const char*, Canvas (*)()> samples[] = {
        {"PAL.BMP", paletteChart},
        {"BALLE.BMP", ball},
        {"VAISSEAU.BMP", spaceship},
        {"COEUR.BMP", loveHeart},
    };
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "make_samples : impossible de créer le dossier %s (%s)\n", outDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    try {
        if (corpus) {
            writeCorpus(outDir);
            return 0;
        }
        for (const auto& [name, draw] : samples) tools::writeFile(outDir / name, draw().toBmp());
        int width = 0, height = 0;
        const auto sheet = coinSheet(width, height);
        writeRgbaPng(outDir / "PIECE.PNG", width, height, sheet);
        asefile::save(outDir / "MARCHE.ASE", walk());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_samples : %s\n", e.what());
        return 1;
    }
    return 0;
}
