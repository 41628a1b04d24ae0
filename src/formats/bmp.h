// 16-colour bitmaps as editors write them: the file header, an information
// header of any size in use (OS/2's 12 bytes, Windows' 40 to 124), the colour
// table that follows it, and the 4-bit pixel rows from the offset the file
// gives, uncompressed or RLE4, bottom-up or top-down. The one reader of the
// program, for its screens and its commands alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"

namespace formats {

struct BmpColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const BmpColour&) const = default;
};

// The largest picture the caller takes: a larger one is refused before its
// rows are read.
struct BmpLimits {
    long width = 0, height = 0;
    long pixelBytes = 0;  // bytes of pixel rows
};

namespace compression {
constexpr std::uint32_t None = 0, Rle8 = 1, Rle4 = 2;
}

struct Bmp {
    long fileLength = 0;
    long infoSize = 0;           // bytes 14-17; 12 for OS/2's header
    long width = 0, height = 0;  // as stored: a negative height keeps the rows top-down
    int bits = 0;
    std::uint32_t compression = compression::None;
    long pixelOffset = 0;  // bytes 10-13
    // The colour table, as many entries as the file gives (up to 16): the
    // colours past them are the file's to leave alone.
    std::vector<BmpColour> colours;
    // The pixel rows, bottom row first, bmpRowBytes(width) bytes each: what the
    // rows hold and nothing after them.
    std::string rows;

    bool headerRead = false;   // width, height and bit count are known
    bool coloursRead = false;  // the colour table is read
    // Why the picture cannot be taken, in French (UTF-8); nothing when it can.
    std::optional<std::string> refusal;

    long rowCount() const { return height < 0 ? -height : height; }
    bool topDown() const { return height < 0; }
};

// 4*INT((W+7)/8): a 4-bit row padded to whole 32-bit words.
long bmpRowBytes(long width);

// Reads the headers, the colour table and the rows, as far as the file lets:
// a refusal stops the reading where it arises, and nothing past it is read.
Bmp readBmp(const ByteSource& file, const BmpLimits& limits);

// "BITMAPINFOHEADER (40 octets)", "OS/2 (12 octets)", ...
std::string bmpHeaderName(long infoSize);
// "aucune", "RLE4", "RLE8", ...
std::string bmpCompressionName(std::uint32_t compression);

}  // namespace formats
