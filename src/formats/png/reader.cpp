#include "formats/png/reader.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <type_traits>

#include "formats/png/messages.h"

namespace formats {
namespace {

// The rows of a colour picture are read straight into its Rgba pixels.
static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba> && std::is_standard_layout_v<Rgba>);
static_assert(offsetof(Rgba, red) == 0 && offsetof(Rgba, green) == 1 && offsetof(Rgba, blue) == 2 &&
              offsetof(Rgba, alpha) == 3);

// What libpng's callbacks share with readPng. It lives in readPng's frame,
// outside the one libpng leaves by longjmp, so that its members are destroyed
// as usual whatever happens.
struct Reading {
    explicit Reading(const ByteSource& file) : cursor(file, 0) {}
    ByteCursor cursor;
    // Where the file ended under libpng, for the refusal.
    bool truncated = false;
    png_uint_32 ioState = 0, chunk = 0;
    // What the source threw: raised again once libpng's frames are left.
    std::exception_ptr failure;
    // libpng's error, and the first of its warnings about IHDR, which says
    // what the error "Invalid IHDR data" does not.
    char message[200] = {};
    char headerWarning[200] = {};
};

// What IHDR and tRNS say of the file, for its kind and its alpha.
struct Header {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    bool interlaced = false, trns = false;
};

// `length` bytes of the file into `data`; false when the file ends first or
// the source fails. No exception leaves it: it is called from libpng's frames.
bool copyBytes(Reading& reading, png_bytep data, std::size_t length) noexcept
{
    try {
        for (std::size_t i = 0; i < length; ++i) {
            const int byte = reading.cursor.next();
            if (byte < 0) {
                reading.truncated = true;
                return false;
            }
            data[i] = static_cast<png_byte>(byte);
        }
        return true;
    } catch (...) {
        reading.failure = std::current_exception();
        return false;
    }
}

void readBytes(png_structp png, png_bytep data, std::size_t length)
{
    Reading& reading = *static_cast<Reading*>(png_get_io_ptr(png));
    if (copyBytes(reading, data, length)) return;
    reading.ioState = png_get_io_state(png);
    reading.chunk = png_get_io_chunk_type(png);
    png_error(png, reading.truncated ? "file cut short" : "source failure");
}

[[noreturn]] void keepError(png_structp png, png_const_charp message)
{
    Reading& reading = *static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(reading.message, sizeof reading.message, "%s", message);
    // Returning would let libpng print the message before it jumps.
    png_longjmp(png, 1);
}

// What libpng warns of, it reads past and nothing is printed for the user;
// the first word on IHDR is kept for the error that may follow it.
void keepWarning(png_structp png, png_const_charp message)
{
    Reading& reading = *static_cast<Reading*>(png_get_error_ptr(png));
    if (reading.headerWarning[0] == '\0' && std::strstr(message, "IHDR"))
        std::snprintf(reading.headerWarning, sizeof reading.headerWarning, "%s", message);
}

png_bytep rowStart(Picture& picture, png_uint_32 y)
{
    const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    return picture.indexed ? picture.indices.data() + first
                           : reinterpret_cast<png_bytep>(picture.colours.data() + first);
}

// The palette PNG's indices one byte a pixel; any other PNG's samples as 8-bit
// red, green, blue and alpha.
void chooseTransforms(png_structp png, const Header& header)
{
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
        return;
    }
    png_set_strip_16(png);
    png_set_expand_gray_1_2_4_to_8(png);
    if (header.trns) png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    if (!(header.colourType & PNG_COLOR_MASK_ALPHA) && !header.trns) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

void readTable(png_structp png, png_infop info, Picture& picture)
{
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    picture.table.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        picture.table[static_cast<std::size_t>(i)] = {colours[i].red, colours[i].green, colours[i].blue,
                                                     i < alphaCount ? alphas[i] : png_byte{255}};
}

png_uint_32 userLimit(long limit) { return static_cast<png_uint_32>(std::clamp(limit, 0L, long{PNG_UINT_31_MAX})); }

// libpng's whole reading, from its setjmp to its last call: false when libpng
// stopped on an error. An error leaves by longjmp, so nothing with a
// destructor is created here; the picture and `reading` live in the caller.
bool decode(png_structp png, png_infop info, const PictureLimits& limits, Header& header, Picture& picture)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, userLimit(limits.width), userLimit(limits.height));
    // The chunks the pixels need alone: libpng would take and clear memory
    // for a text chunk as large as its length says, however short the file.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.depth = png_get_bit_depth(png, info);
    header.colourType = png_get_color_type(png, info);
    header.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    header.trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    chooseTransforms(png, header);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    picture.width = static_cast<long>(header.width);
    picture.height = static_cast<long>(header.height);
    picture.indexed = header.colourType == PNG_COLOR_TYPE_PALETTE;
    const std::size_t pixels = static_cast<std::size_t>(header.width) * header.height;
    const std::size_t rowBytes = picture.indexed ? header.width : std::size_t{4} * header.width;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    if (picture.indexed) {
        readTable(png, info, picture);
        picture.indices.assign(pixels, 0);
    } else {
        picture.colours.assign(pixels, Rgba{});
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < header.height; ++y) png_read_row(png, rowStart(picture, y), nullptr);
    // The chunks after the pixels too, so that a file cut after its last row is known as such.
    png_read_end(png, nullptr);
    return true;
}

std::string chunkName(png_uint_32 chunk)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(chunk >> shift & 0xFF);
    return name;
}

std::string truncatedText(long length, const Reading& reading)
{
    std::string text = "fichier tronqué : " + std::to_string(length) + (length > 1 ? " octets, " : " octet, ");
    const png_uint_32 at = reading.ioState & PNG_IO_MASK_LOC;
    if (at == PNG_IO_SIGNATURE) return text + "trop court pour un PNG";
    // At a chunk's header libpng still names the chunk before it.
    if (at == PNG_IO_CHUNK_HDR)
        return text + (reading.chunk == 0 ? "rien après la signature PNG"
                                          : "le PNG s'arrête après un bloc " + chunkName(reading.chunk) +
                                                ", avant son bloc IEND");
    return text + "le bloc " + chunkName(reading.chunk) + " s'arrête avant sa fin";
}

// The size in the file's IHDR, read before libpng: libpng's own limits would
// refuse a larger picture without a word of its size. Nothing when the picture
// is within the limits or the file begins with no IHDR (libpng says what is wrong).
std::optional<std::string> beyondLimits(const ByteSource& file, const PictureLimits& limits)
{
    const std::string head = file.read(0, std::min(file.length, 24L));
    if (head.size() < 24 || !isPngSignature(head) || bigEndian32(head, 8) != 13 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return sizeRefusal(bigEndian32(head, 16), bigEndian32(head, 20), limits);
}

// The png structs, destroyed on every way out of readPng.
struct PngStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

PictureRead readPng(const ByteSource& file, const PictureLimits& limits)
{
    PictureRead read;
    if ((read.refusal = beyondLimits(file, limits))) return read;

    Reading reading(file);
    PngStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, keepError, keepWarning);
    if (structs.png) structs.info = png_create_info_struct(structs.png);
    if (!structs.info) {
        read.refusal = "PNG illisible : mémoire insuffisante";
        return read;
    }
    png_set_read_fn(structs.png, &reading, readBytes);
    Header header;
    const bool decoded = decode(structs.png, structs.info, limits, header, read.picture);
    if (reading.failure) std::rethrow_exception(reading.failure);
    if (!decoded) {
        read.picture = {};
        read.refusal = reading.truncated ? truncatedText(file.length, reading)
                                         : pngRefusal(reading.message, reading.headerWarning);
        return read;
    }
    read.picture.alpha = (header.colourType & PNG_COLOR_MASK_ALPHA) != 0 || header.trns;
    read.picture.kind = pngKind({header.depth, header.colourType, header.trns, header.interlaced});
    return read;
}

}  // namespace formats
