/*
 * Expands an RLE4 stream into rows of packed 4-bit pixels. The decoder reads bytes in pairs: a
 * non-zero first byte is a run length, and a zero makes the second byte an escape or the length of
 * a literal run. Pixels go through a small writer that holds the current position, which line ends
 * and moves change directly.
 */
#include "formats/rle.h"

namespace formats {
namespace {

enum Escape { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

// Borrows the output string, which must outlive it.
class Rows {
public:
    Rows(std::string& bytes, long width, long rowCount, long rowBytes)
        : bytes_(bytes), width_(width), rowCount_(rowCount), rowBytes_(rowBytes)
    {
        // Pixels the stream skips keep this zero, because put() changes only its own half of a
        // byte.
        bytes_.assign(static_cast<std::size_t>(rowBytes * rowCount), '\0');
    }
    void put(int colour)
    {
        if (x < width_ && y < rowCount_) {
            char& byte = bytes_[static_cast<std::size_t>(y * rowBytes_ + x / 2)];
            // The left pixel of a pair is the high half: x = 5 in row 0 sets the low half of byte
            // 2.
            byte = static_cast<char>(x % 2 == 0 ? (byte & 0x0F) | colour << 4 : (byte & 0xF0) | colour);
        }
        // x advances even for a dropped pixel, so an overlong run never spills into the next row.
        ++x;
    }
    bool past() const { return y >= rowCount_; }
    long x = 0, y = 0;

private:
    std::string& bytes_;
    long width_, rowCount_, rowBytes_;
};

}  // namespace

std::optional<std::string> decodeRle4(const ByteSource& file, long offset, long width, long rowCount,
                                      long rowBytes, std::string& rows)
{
    Rows out(rows, width, rowCount, rowBytes);
    ByteCursor in(file, offset);
    const auto cut = [&] {
        return "fichier tronqué : les données RLE4 s'arrêtent à la ligne " + std::to_string(out.y + 1) + " sur " +
               std::to_string(rowCount);
    };
    for (;;) {
        const int count = in.next();
        // Some writers stop after the last line end without the end mark.
        if (count < 0) return out.past() && out.x == 0 ? std::nullopt : std::optional(cut());
        const int second = in.next();
        if (second < 0) return cut();
        if (count > 0) {
            // A count of 5 with the byte 3Ah gives the colours 3, 10, 3, 10, 3.
            for (int i = 0; i < count; ++i) out.put(i % 2 == 0 ? second >> 4 : second & 0x0F);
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
            // The declarators are evaluated in order, so the horizontal move is the first byte.
            const int right = in.next(), up = in.next();
            if (up < 0) return cut();
            out.x += right;
            out.y += up;
            break;
        }
        default: {
            // A literal run: `second` pixels, two a byte, padded to a whole word.
            int byte = 0;
            for (int i = 0; i < second; ++i) {
                if (i % 2 == 0 && (byte = in.next()) < 0) return cut();
                out.put(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
            }
            // 5 pixels fill 3 bytes, an odd number, so a padding byte is read; 7 pixels fill 4 and
            // need none.
            if ((second + 1) / 2 % 2 == 1 && in.next() < 0) return cut();
            break;
        }
        }
    }
}

}  // namespace formats
