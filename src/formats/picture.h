// A picture as its file holds it, decoded: its size, and either one index a
// pixel into its colour table or one colour a pixel, each with its opacity.
// What the commands take from PNG files and from bitmaps of every depth.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>


namespace formats {

struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    long width = 0, height = 0;
    // An indexed picture (a PNG with a palette, a bitmap of 1, 4 or 8 bits):
    // one index a pixel, top row first, into `table`.
    bool indexed = false;
    std::vector<std::uint8_t> indices;
    std::vector<Rgba> table;  // with the alpha a PNG's tRNS gives its entries
    // Any other picture: one colour a pixel, top row first.
    std::vector<Rgba> colours;
    // Whether the file says anything of transparency (an alpha channel, a
    // tRNS chunk, a bitmap's alpha mask); without it every alpha is 255.
    bool alpha = false;
    // A 4-bit bitmap, the interactive program's own picture: there colour 0
    // lets the background through, as its export masks it.
    bool colourZeroClear = false;
    // What the file is, for info: "PNG, palette de 8 bits", "BMP de 24 bits", ...
    std::string kind;

    // The colour of pixel (x, y), through the table for an indexed picture
    // (an index past the table's end is opaque black).
    Rgba at(long x, long y) const;
};

// What a caller asks of a picture's size beyond a reader's limits: why a
// picture of `width` x `height` (both 1 or more, within the limits) cannot
// serve, or nothing.
using SizeRule = std::function<std::optional<std::string>(long width, long height)>;

// The largest picture a reader decodes: a larger one, or one its rule
// refuses, is refused from its header, before any memory is taken for its
// pixels.
struct PictureLimits {
    long width = 0, height = 0;
    long pixels = 0;  // width x height; 0 for no such limit
    SizeRule rule = {};  // none: the limits alone
};

// `n` and its `unit`, the plural from 2 on, as French takes it: "0 octet",
// "1 bit", "8 bits".
std::string counted(long n, const std::string& unit);

// Why a picture of `width` x `height` is refused by the rule of `limits`
// (asked first: it says more) or too large for them, or nothing. Wide enough
// for any 32-bit size a header gives, where long has 32 bits too. A width or
// height of 0 is left to the reader.
std::optional<std::string> sizeRefusal(std::int64_t width, std::int64_t height, const PictureLimits& limits);

struct PictureRead {
    Picture picture;
    // Why the file cannot be read, in French (UTF-8); nothing when it can.
    std::optional<std::string> refusal;
};

}  // namespace formats
