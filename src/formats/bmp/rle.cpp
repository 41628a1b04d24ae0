/*
 * Unpacks a run-length stream into rows of packed pixels in one pass. decodeRle takes the stream
 * byte by byte from a ByteCursor and hands each pixel to Rows, which holds the current position
 * and writes into the caller's string. Line ends and moves shift that position without writing, so
 * skipped pixels keep the zero the rows start with. When the stream stops early, the rows decoded
 * so far stay in the string.
 */
#include "formats/bmp/rle.h"

namespace formats {
namespace {

enum Escape { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

class Rows {
public:
    Rows(std::string& bytes, int bits, long width, long rowCount, long rowBytes)
        : bytes_(bytes), bits_(bits), width_(width), rowCount_(rowCount), rowBytes_(rowBytes)
    {
        bytes_.assign(static_cast<std::size_t>(rowBytes * rowCount), '\0');
    }
    void put(int value)
    {
        // A pixel outside the picture is dropped but x still advances, so a run too long for its
        // row never spills into the next.
        if (x < width_ && y < rowCount_) {
            // At 4 bits, x = 5 falls in byte 2 (5 * 4 / 8), in its low half; the other half is
            // kept.
            char& byte = bytes_[static_cast<std::size_t>(y * rowBytes_ + x * bits_ / 8)];
            if (bits_ == 8) byte = static_cast<char>(value);
            else byte = static_cast<char>(x % 2 == 0 ? (byte & 0x0F) | value << 4 : (byte & 0xF0) | value);
        }
        ++x;
    }
    bool past() const { return y >= rowCount_; }
    long x = 0, y = 0;

private:
    std::string& bytes_;
    int bits_;
    long width_, rowCount_, rowBytes_;
};

}  // namespace

std::optional<std::string> decodeRle(const ByteSource& file, long offset, int bits, long width, long rowCount,
                                     long rowBytes, std::string& rows)
{
    Rows out(rows, bits, width, rowCount, rowBytes);
    ByteCursor in(file, offset);
    const auto cut = [&] {
        return "fichier tronqué : les données RLE" + std::to_string(bits) + " s'arrêtent à la ligne " +
               std::to_string(out.y + 1) + " sur " + std::to_string(rowCount);
    };
    // The i-th pixel of a run whose bytes give `byte`: at 4 bits, the high
    // half of the byte first.
    const auto pixel = [bits](int byte, int i) { return bits == 8 ? byte : i % 2 == 0 ? byte >> 4 : byte & 0x0F; };
    for (;;) {
        const int count = in.next();
        // Some writers stop after the last line end without the end mark.
        if (count < 0) return out.past() && out.x == 0 ? std::nullopt : std::optional(cut());
        const int second = in.next();
        if (second < 0) return cut();
        if (count > 0) {
            for (int i = 0; i < count; ++i) out.put(pixel(second, i));
            continue;
        }
        switch (second) {
        case EndOfLine:
            out.x = 0;
            ++out.y;
            break;
        case EndOfBitmap:
            return std::nullopt;
        case Delta: {
            const int right = in.next(), up = in.next();
            // Testing the second byte covers both, since a cursor past the end for the first is
            // past it for the second.
            if (up < 0) return cut();
            out.x += right;
            out.y += up;
            break;
        }
        default: {
            // A literal run: `second` pixels, padded to a whole word.
            const int pixelsPerByte = 8 / bits;
            int byte = 0;
            for (int i = 0; i < second; ++i) {
                if (i % pixelsPerByte == 0 && (byte = in.next()) < 0) return cut();
                out.put(pixel(byte, i));
            }
            // At 4 bits, 5 pixels take 3 bytes, so a fourth is read and discarded; 8 pixels take 4
            // and need no padding.
            const int bytes = (second + pixelsPerByte - 1) / pixelsPerByte;
            if (bytes % 2 == 1 && in.next() < 0) return cut();
            break;
        }
        }
    }
}

}  // namespace formats
