/*
 * Reads a bitmap in a fixed order: headers, depth and compression, colour table or masks, size
 * limits, then rows. Each step relies on fields the earlier ones have filled and checked, so the
 * order in readBmp matters. The first refusal ends the reading and is returned in the Bmp beside
 * whatever was read before it, with headerRead and coloursRead telling how far it got. Rows come
 * out bottom row first, however the file stores them.
 */
#include "formats/bmp/reader.h"

#include <algorithm>

#include "formats/bmp/rle.h"

namespace formats {
namespace {

constexpr long kFileHeaderBytes = 14;
constexpr long kOs2InfoBytes = 12;
// With the file header this makes one read of 138 bytes, enough for every header size
// knownInfoSize accepts.
constexpr long kLargestInfoBytes = 124;

// The casts keep bytes above 127 from being sign-extended, so the result is always 0 to 65535:
// bytes 34 12 (hex) give 0x1234.
long le16(const std::string& b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// Goes through int32_t so the sign survives even where long has 64 bits: four FF bytes give -1.
// Top-down heights need this. Unsigned fields of 2^31 or more come out negative, so masks and the
// compression are cast back by their readers.
long le32(const std::string& b, std::size_t at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(le16(b, at)) |
                                     static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

bool knownInfoSize(long size)
{
    return size == kOs2InfoBytes || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

std::string bitsText(long n) { return counted(n, "bit"); }
std::string bytesText(long n) { return counted(n, "octet"); }

std::string sizeText(const Bmp& b) { return std::to_string(b.width) + "x" + std::to_string(b.rowCount()); }

// The file header and the information header; false (with the refusal) when
// the width, height and bit count cannot be known.
bool readHeaders(const ByteSource& file, Bmp& b)
{
    const std::string head = file.read(0, std::min(file.length, kFileHeaderBytes + kLargestInfoBytes));
    // 18 bytes reach the end of the header size at 14-17, the last field read before that size is
    // known. A shorter file must stop here, or le32 would index past the end of head.
    if (file.length < kFileHeaderBytes + 4) {
        b.refusal = "fichier tronqué : " + bytesText(file.length) + ", trop court pour un BMP";
        return false;
    }
    b.pixelOffset = le32(head, 10);
    b.infoSize = le32(head, 14);
    if (!knownInfoSize(b.infoSize)) {
        b.refusal = head.compare(0, 2, "BM") != 0
                        ? "ce n'est pas un BMP (il ne commence pas par « BM »)"
                        : "en-tête de " + std::to_string(b.infoSize) + " octets inconnu (12, 40, 52, 56, 108 ou 124)";
        return false;
    }
    if (file.length < kFileHeaderBytes + b.infoSize) {
        b.refusal = "fichier tronqué : " + bytesText(file.length) + ", l'en-tête en demande " +
                    std::to_string(kFileHeaderBytes + b.infoSize);
        return false;
    }
    if (b.infoSize == kOs2InfoBytes) {
        // OS/2's 16-bit width and height, no compression, no colour count.
        b.width = le16(head, 18);
        // Read unsigned, so a file with this header is never top-down.
        b.height = le16(head, 20);
        b.bits = static_cast<int>(le16(head, 24));
    } else {
        b.width = le32(head, 18);
        b.height = le32(head, 22);
        b.bits = static_cast<int>(le16(head, 28));
        b.compression = static_cast<std::uint32_t>(le32(head, 30));
    }
    b.headerRead = true;
    return true;
}

bool paletted(const Bmp& b) { return b.bits <= 8; }

// Why the depth or its compression is not taken; nothing when it is.
std::optional<std::string> unsupported(const Bmp& b, int onlyBits)
{
    if (onlyBits != 0 && b.bits != onlyBits)
        return bitsText(b.bits) + " par pixel : il en faut " + std::to_string(onlyBits);
    if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 24 && b.bits != 32)
        return bitsText(b.bits) + " par pixel non pris en charge (1, 4, 8, 24 ou 32)";
    const bool taken = b.compression == compression::None ||
                       (b.compression == compression::Rle4 && b.bits == 4) ||
                       (b.compression == compression::Rle8 && b.bits == 8) ||
                       ((b.compression == compression::Bitfields || b.compression == compression::AlphaBitfields) &&
                        b.bits == 32);
    if (!taken) return "compression " + bmpCompressionName(b.compression) + " non prise en charge";
    return std::nullopt;
}

// The masks stand at bytes 54 to 69 whatever the header: after a 40-byte one
// (three, four with an alpha mask), inside the later ones from 52 bytes on.
constexpr long kMasksAt = kFileHeaderBytes + 40;

// Where the masks stored past the information header end; its end when none are.
long masksEnd(const Bmp& b)
{
    const long words = b.compression == compression::Bitfields      ? 3
                       : b.compression == compression::AlphaBitfields ? 4
                                                                      : 0;
    return std::max(kFileHeaderBytes + b.infoSize, words == 0 ? 0 : kMasksAt + 4 * words);
}

// The masks of a 32-bit file, whose bytes up to masksEnd are there.
BmpMasks readMasks(const ByteSource& file, const Bmp& b)
{
    BmpMasks masks;
    const bool ownMasks = b.compression != compression::None;
    // The V4 and V5 headers give an alpha mask whatever the compression; the
    // 56-byte one only beside the others.
    const bool alphaMask = b.compression == compression::AlphaBitfields || (ownMasks && b.infoSize >= 56) ||
                           b.infoSize >= 108;
    // An uncompressed file with a 40-byte header leaves here with the default masks. With a
    // 108-byte one it goes on, and only its alpha mask is taken from the file.
    if (!ownMasks && !alphaMask) return masks;
    // Without an alpha mask only 12 bytes are read, since bytes 66 to 69 may already belong to the
    // pixels.
    const std::string m = file.read(kMasksAt, alphaMask ? 16 : 12);
    const auto mask = [&](std::size_t i) { return static_cast<std::uint32_t>(le32(m, 4 * i)); };
    if (ownMasks) masks.red = mask(0), masks.green = mask(1), masks.blue = mask(2);
    if (alphaMask) masks.alpha = mask(3);
    return masks;
}

// The colour table right after the information header, as many entries as
// the header says (0: all 2^bits) and as lie before the pixels; the masks of
// 32 bits.
bool readColours(const ByteSource& file, Bmp& b)
{
    const long start = masksEnd(b);
    // OS/2 entries are three bytes; the others have a fourth, which is skipped when the table is
    // read.
    const long entryBytes = b.infoSize == kOs2InfoBytes ? 3 : 4;
    const long most = paletted(b) ? 1L << b.bits : 0;
    long entries = most;
    if (b.infoSize != kOs2InfoBytes && paletted(b)) {
        const long used = le32(file.read(46, 4), 0);
        // A count out of range is brought back into it rather than refused: 300 in an 8-bit file
        // gives 256, a negative one gives none.
        if (used != 0) entries = std::clamp(used, 0L, most);
    }
    // Also catches offsets that le32 made negative, and keeps the subtraction below from going
    // under zero.
    if (b.pixelOffset < start) {
        b.refusal = "les pixels commenceraient à l'octet " + std::to_string(b.pixelOffset) + ", dans l'en-tête (" +
                    std::to_string(start) + " octets)";
        return false;
    }
    // Pixels may start before the full table would end. In a 4-bit file with a 40-byte header and
    // pixels at byte 102, (102 - 54) / 4 leaves 12 entries, not 16.
    entries = std::min(entries, (b.pixelOffset - start) / entryBytes);
    // With no entries this still checks that the headers and masks are complete, which readMasks
    // depends on.
    if (file.length < start + entries * entryBytes) {
        const char* what = entries > 0 ? "la table des couleurs finit" : "les masques de couleur finissent";
        b.refusal = "fichier tronqué : " + bytesText(file.length) + ", " + what + " à l'octet " +
                    std::to_string(start + entries * entryBytes);
        return false;
    }
    const std::string table = file.read(start, entries * entryBytes);
    for (long i = 0; i < entries; ++i) {
        const std::size_t at = static_cast<std::size_t>(i * entryBytes);
        // Entries are stored blue, green, red, hence the reversed offsets.
        b.colours.push_back({static_cast<std::uint8_t>(table[at + 2]), static_cast<std::uint8_t>(table[at + 1]),
                             static_cast<std::uint8_t>(table[at])});
    }
    if (b.bits == 32) b.masks = readMasks(file, b);
    b.coloursRead = true;
    return true;
}


// Fills b.rows and returns the refusal, if there is one. The dimensions must already have passed
// bmpBeyondLimits, since they decide how much is read.
std::optional<std::string> readRows(const ByteSource& file, Bmp& b)
{
    const long rowBytes = bmpRowBytes(b.width, b.bits), rowCount = b.rowCount();
    // An offset equal to the file's length passes here; uncompressed rows are then refused below,
    // with 0 bytes there.
    if (b.pixelOffset > file.length)
        return "fichier tronqué : " + bytesText(file.length) + ", les pixels commencent à l'octet " +
               std::to_string(b.pixelOffset);
    if (b.compression == compression::Rle4 || b.compression == compression::Rle8) {
        if (auto failure = decodeRle(file, b.pixelOffset, b.bits, b.width, rowCount, rowBytes, b.rows)) return failure;
    } else {
        // An uncompressed picture's size follows from its dimensions, so it is checked before
        // reading, and bytes after the last row are left out.
        const long wanted = rowBytes * rowCount, there = file.length - b.pixelOffset;
        if (there < wanted)
            return "fichier tronqué : " + std::to_string(there) + " octets d'image pour " + sizeText(b) +
                   ", il en faut " + std::to_string(wanted);
        b.rows = file.read(b.pixelOffset, wanted);
    }
    // A top-down file gives its top row first, so the rows are copied last to first. The height
    // stays negative: topDown() tells how the file was stored, not how b.rows is ordered.
    if (b.topDown()) {
        std::string bottomUp;
        bottomUp.reserve(b.rows.size());
        for (long row = rowCount - 1; row >= 0; --row)
            bottomUp.append(b.rows, static_cast<std::size_t>(row * rowBytes), static_cast<std::size_t>(rowBytes));
        b.rows = std::move(bottomUp);
    }
    return std::nullopt;
}

}  // namespace

BmpLimits bmpLimits(const PictureLimits& limits)
{
    // The zeros leave the depth free and the row bytes unbounded; false turns off the screen test.
    return {limits.width, limits.height, 0, 0, limits.pixels, false, limits.rule};
}

// Rounds the row's bits up to whole 32-bit words. A width of 9 at 4 bits is 36 bits, so two words,
// 8 bytes; a width of 8 fits in one word, 4 bytes.
long bmpRowBytes(long width, int bits) { return 4 * ((width * bits + 31) / 32); }

std::optional<std::string> bmpBeyondLimits(const Bmp& b, const BmpLimits& limits)
{
    // A negative height is valid, so only zero is refused, while a width read as negative is
    // refused too. The later tests can then count on positive dimensions.
    if (b.width < 1 || b.height == 0)
        return "image de " + std::to_string(b.width) + "x" + std::to_string(b.height) +
               " : la largeur et la hauteur doivent valoir au moins 1";
    if (limits.screen && (b.width > limits.width || b.rowCount() > limits.height))
        return "image de " + sizeText(b) + " : plus grande que l'écran (" + std::to_string(limits.width) + "x" +
               std::to_string(limits.height) + ")";
    if (auto refusal = sizeRefusal(b.width, b.rowCount(), {limits.width, limits.height, limits.pixels, limits.rule}))
        return refusal;
    const long bytes = bmpRowBytes(b.width, b.bits) * b.rowCount();
    // Zero means no bound. At 4 bits, 255x255 takes 128 bytes a row, 32640 in all.
    if (limits.pixelBytes > 0 && bytes > limits.pixelBytes)
        return std::to_string(bytes) + " octets d'image : au plus " + std::to_string(limits.pixelBytes) +
               " (255x255 par exemple)";
    return std::nullopt;
}

Bmp readBmp(const ByteSource& file, const BmpLimits& limits)
{
    Bmp b;
    b.fileLength = file.length;
    if (!readHeaders(file, b)) return b;
    if ((b.refusal = unsupported(b, limits.onlyBits))) return b;
    if (!readColours(file, b)) return b;
    // The limits come after the colours, so a picture refused for its size still returns its
    // table, and before the rows, so no memory is taken for them.
    if ((b.refusal = bmpBeyondLimits(b, limits))) return b;
    b.refusal = readRows(file, b);
    return b;
}

std::string bmpHeaderName(long infoSize)
{
    const char* name = infoSize == kOs2InfoBytes ? "OS/2"
                       : infoSize == 40          ? "BITMAPINFOHEADER"
                       : infoSize == 52          ? "BITMAPV2INFOHEADER"
                       : infoSize == 56          ? "BITMAPV3INFOHEADER"
                       : infoSize == 108         ? "BITMAPV4HEADER"
                       : infoSize == 124         ? "BITMAPV5HEADER"
                                                 : "inconnu";
    return std::string(name) + " (" + std::to_string(infoSize) + " octets)";
}

// Also names compressions that unsupported refuses, such as JPEG and PNG, because its message
// quotes this name. An unknown value is given as its number.
std::string bmpCompressionName(std::uint32_t compression)
{
    switch (compression) {
    case compression::None: return "aucune";
    case compression::Rle8: return "RLE8";
    case compression::Rle4: return "RLE4";
    case compression::Bitfields: return "BITFIELDS";
    case 4: return "JPEG";
    case 5: return "PNG";
    case compression::AlphaBitfields: return "ALPHABITFIELDS";
    default: return std::to_string(compression);
    }
}

}  // namespace formats
