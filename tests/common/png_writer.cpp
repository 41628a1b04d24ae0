/*
 * Builds PNG files as strings: a chunk is length, type, data and checksum, the rows of a picture
 * go through one deflate stream, and pngFile puts the signature and IEND around chunks the caller
 * has joined. No value is checked, so impossible headers pass.
 */
#include "png_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace testpng {
namespace {

std::string bigEndian(std::uint32_t v)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    return bytes;
}

}  // namespace

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string chunk(std::string_view type, std::string_view data)
{
    std::string typed = std::string(type) + std::string(data);
    // The checksum covers the type and the data; the length counts the data alone.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(static_cast<std::uint32_t>(crc));
}

std::string header(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace)
{
    const char fields[] = {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
    // The count of 5 keeps the zero bytes, which would otherwise end the string.
    return chunk("IHDR", bigEndian(width) + bigEndian(height) + std::string(fields, 5));
}

std::string compressed(std::uint32_t rows, const std::function<std::string(std::uint32_t y)>& row)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("deflateInit");
    std::string out;
    char buffer[1 << 16];
    const auto drain = [&](std::string input, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        // A full buffer may mean more output is waiting, so deflate is called until it leaves
        // room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    for (std::uint32_t y = 0; y < rows; ++y) drain(row(y), Z_NO_FLUSH);
    // Writes out what deflate held back and ends the stream.
    drain("", Z_FINISH);
    deflateEnd(&z);
    return out;
}

std::string pngFile(std::string_view chunks) { return kSignature + std::string(chunks) + chunk("IEND", ""); }

}  // namespace testpng
