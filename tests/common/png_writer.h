// PNG files written by the tests from the format's description, chunk by
// chunk, so that a test can make the files no writer would: a chunk out of
// its place, a header no picture has, a huge picture that is small on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace testpng {

// The 8 bytes every PNG begins with.
extern const std::string kSignature;

// A chunk: its length, its type, `data` and their CRC.
std::string chunk(std::string_view type, std::string_view data);

// The IHDR chunk of a picture of `width` x `height`; the methods of
// compression and filtering are 0, the only ones.
std::string header(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace = 0);

// The zlib stream of `rows` rows, row(y) giving each with its filter byte,
// compressed as they come, so that no whole picture is ever held.
std::string compressed(std::uint32_t rows, const std::function<std::string(std::uint32_t y)>& row);

// `chunks` between the signature and IEND.
std::string pngFile(std::string_view chunks);

}  // namespace testpng
