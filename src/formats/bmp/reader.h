// Bitmaps as editors write them: the file header, an information header of any
// size in use (OS/2's 12 bytes, Windows' 40 to 124), the colour table or the
// colour masks that follow it, and the pixel rows of 1, 4, 8, 24 or 32 bits
// from the offset the file gives, uncompressed, RLE4, RLE8 or through masks,
// bottom-up or top-down. The one reader of the program, for its screens (4
// bits alone) and its commands alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/picture.h"

namespace formats {

struct BmpColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const BmpColour&) const = default;
};

// The largest picture the caller takes: a larger one is refused before its
// rows are read.
struct BmpLimits {
    long width = 0, height = 0;
    long pixelBytes = 0;  // bytes of pixel rows; 0 for no such limit
    // The one depth taken, refused before the colour table is read; 0 for any.
    int onlyBits = 0;
    long pixels = 0;  // width x height; 0 for no such limit
    // The width and height are the screen's: a larger picture is refused as
    // larger than the screen rather than as too large to read.
    bool screen = false;
    SizeRule rule = {};  // what the caller asks besides, as PictureLimits's
};

// A reader's limits on pictures, for a bitmap.
BmpLimits bmpLimits(const PictureLimits& limits);

namespace compression {
constexpr std::uint32_t None = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, AlphaBitfields = 6;
}

// Where the components lie in a 32-bit pixel, as a little-endian word. An
// uncompressed file's own: blue, green, red, and a fourth byte that is not alpha.
struct BmpMasks {
    std::uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;
    std::uint32_t alpha = 0;  // 0: the pixels have no alpha
};

struct Bmp {
    long fileLength = 0;
    long infoSize = 0;           // bytes 14-17; 12 for OS/2's header
    long width = 0, height = 0;  // as stored: a negative height keeps the rows top-down
    int bits = 0;
    std::uint32_t compression = compression::None;
    long pixelOffset = 0;  // bytes 10-13
    // The colour table of 1, 4 and 8 bits, as many entries as the file gives
    // (up to 2^bits): the colours past them are the file's to leave alone.
    std::vector<BmpColour> colours;
    BmpMasks masks;  // 32 bits
    // The pixel rows at the file's depth, bottom row first, bmpRowBytes(width,
    // bits) bytes each: what the rows hold and nothing after them.
    std::string rows;

    bool headerRead = false;   // width, height and bit count are known
    bool coloursRead = false;  // the colour table (none above 8 bits) and the masks are read
    // Why the picture cannot be taken, in French (UTF-8); nothing when it can.
    std::optional<std::string> refusal;

    long rowCount() const { return height < 0 ? -height : height; }
    bool topDown() const { return height < 0; }
};

// 4*INT((W*bits+31)/32): a row padded to whole 32-bit words.
long bmpRowBytes(long width, int bits);

// Why the bitmap whose headers `b` holds is beyond `limits` (its size or its
// pixel bytes), or nothing: what readBmp asks once the colour table is read.
std::optional<std::string> bmpBeyondLimits(const Bmp& b, const BmpLimits& limits);

// Reads the headers, the colour table and the rows, as far as the file lets:
// a refusal stops the reading where it arises, and nothing past it is read.
Bmp readBmp(const ByteSource& file, const BmpLimits& limits);

// The pixels of a bitmap read without refusal: indexed at 1, 4 and 8 bits, its
// table the colour table; one colour a pixel at 24 and 32 bits, with alpha
// where the file has an alpha mask.
Picture bmpPicture(const Bmp& b);

// "BITMAPINFOHEADER (40 octets)", "OS/2 (12 octets)", ...
std::string bmpHeaderName(long infoSize);
// "aucune", "RLE4", "RLE8", ...
std::string bmpCompressionName(std::uint32_t compression);

}  // namespace formats
