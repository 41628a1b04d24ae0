// PNG files in the page, where libpng is not: the chunks that say what the
// file is (IHDR, PLTE, tRNS) are read here, the pixels are the browser's own
// decoder's (files.js decodes the PNGs a command names before it runs, those
// whose size it may take: sprite12_png_decodable).
// The browser hands over 8-bit RGBA: a palette PNG's indices are found again
// from its table by colour, the lowest index of a colour standing for all of
// its entries.
#include <emscripten.h>

#include <cstddef>
#include <type_traits>
#include <unordered_map>

#include "formats/png/reader.h"
#include "sheets/limits.h"

namespace {

// What the page did with the pixels of a PNG (Module.page.pngPixels).
enum Pixels { kUndecoded = 0, kCopied = 1, kWithheld = 2 };

// The RGBA the browser decoded from the `length` bytes of a PNG, copied into
// `rgba` when the page has them for exactly those bytes and that size:
// kCopied; kWithheld when the page kept them from the browser, the picture
// being too large for the one frame of a convert without a grid.
EM_JS(int, page_png_pixels, (const char* bytes, int length, void* rgba, int width, int height), {
    return Module.page.pngPixels(bytes, length, rgba, width, height);
});

static_assert(sizeof(formats::Rgba) == 4 && std::is_trivially_copyable_v<formats::Rgba> &&
              offsetof(formats::Rgba, red) == 0 && offsetof(formats::Rgba, alpha) == 3);

// What the chunks before the pixels say.
struct Chunks {
    std::int64_t width = 0, height = 0;  // as the file says: up to 2^32 - 1, past the page's long
    formats::PngType type;
    std::vector<formats::Rgba> table;  // PLTE, with tRNS's alphas
    std::string alphas;                // tRNS of a palette PNG
    bool ended = false;                // IEND came
};

// IHDR, PLTE, tRNS and IEND from `bytes`, which begin with the signature;
// why not, or nothing.
std::optional<std::string> readChunks(const std::string& bytes, Chunks& chunks)
{
    std::size_t at = 8;
    bool header = false;
    while (!chunks.ended) {
        if (bytes.size() < at + 12) return "fichier tronqué : " + std::to_string(bytes.size()) + " octets, sans bloc IEND";
        const std::size_t length = formats::bigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            return "fichier tronqué : " + std::to_string(bytes.size()) + " octets, le bloc " + type +
                   " s'arrête avant sa fin";
        const std::string data = bytes.substr(at + 8, length);
        if (!header && (type != "IHDR" || length != 13)) return "PNG illisible : pas de bloc IHDR en tête";
        if (type == "IHDR") {
            header = true;
            chunks.width = formats::bigEndian32(data, 0);
            chunks.height = formats::bigEndian32(data, 4);
            chunks.type.depth = static_cast<unsigned char>(data[8]);
            chunks.type.colourType = static_cast<unsigned char>(data[9]);
            chunks.type.interlaced = data[12] != 0;
        } else if (type == "PLTE") {
            // A palette has 256 entries at most: an index is one byte.
            for (std::size_t i = 0; i + 2 < data.size() && chunks.table.size() < 256; i += 3)
                chunks.table.push_back({static_cast<std::uint8_t>(data[i]), static_cast<std::uint8_t>(data[i + 1]),
                                        static_cast<std::uint8_t>(data[i + 2]), 255});
        } else if (type == "tRNS") {
            chunks.type.trns = true;
            chunks.alphas = data;
        } else if (type == "IEND") {
            chunks.ended = true;
        }
        at += length + 12;
    }
    for (std::size_t i = 0; i < chunks.table.size() && i < chunks.alphas.size(); ++i)
        chunks.table[i].alpha = static_cast<std::uint8_t>(chunks.alphas[i]);
    return std::nullopt;
}

// A colour as the browser's canvas keeps it: premultiplied by its alpha, so
// that two colours it cannot tell apart are one.
std::uint32_t stored(const formats::Rgba& c)
{
    const auto times = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.alpha + 127) / 255); };
    return times(c.red) << 24 | times(c.green) << 16 | times(c.blue) << 8 | c.alpha;
}

// The indices of `picture`'s colours in its table; false when a colour is in
// none of its entries.
bool findIndices(formats::Picture& picture)
{
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (std::size_t i = picture.table.size(); i-- > 0;) index[stored(picture.table[i])] = static_cast<std::uint8_t>(i);
    picture.indices.resize(picture.colours.size());
    for (std::size_t p = 0; p < picture.colours.size(); ++p) {
        const auto found = index.find(stored(picture.colours[p]));
        if (found == index.end()) return false;
        picture.indices[p] = found->second;
    }
    picture.colours.clear();
    return true;
}

}  // namespace

namespace formats {

PictureRead readPng(const ByteSource& file, const PictureLimits& limits)
{
    PictureRead read;
    const std::string bytes = file.read(0, file.length);
    Chunks chunks;
    if ((read.refusal = readChunks(bytes, chunks))) return read;
    if ((read.refusal = sizeRefusal(chunks.width, chunks.height, limits))) return read;

    Picture& picture = read.picture;
    picture.width = static_cast<long>(chunks.width);
    picture.height = static_cast<long>(chunks.height);
    picture.colours.resize(static_cast<std::size_t>(chunks.width * chunks.height));
    const int pixels = chunks.width == 0 || chunks.height == 0
                           ? kUndecoded
                           : page_png_pixels(bytes.data(), static_cast<int>(bytes.size()), picture.colours.data(),
                                             static_cast<int>(picture.width), static_cast<int>(picture.height));
    if (pixels != kCopied) {
        const std::string undecoded = "PNG illisible : le navigateur ne le décode pas";
        const std::string refusal =
            pixels == kWithheld ? sheets::frameRefusal("image", picture.width, picture.height).value_or(undecoded)
                                : undecoded;
        read = {};
        read.refusal = refusal;
        return read;
    }
    if (chunks.type.colourType == 3) {
        picture.indexed = true;
        picture.table = chunks.table;
        if (!findIndices(picture)) {
            read = {};
            read.refusal = "PNG illisible : le navigateur en donne une couleur que sa palette n'a pas";
            return read;
        }
    }
    picture.alpha = (chunks.type.colourType & 4) != 0 || chunks.type.trns;
    picture.kind = pngKind(chunks.type);
    return read;
}

}  // namespace formats
