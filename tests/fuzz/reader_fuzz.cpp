// One picture reader on any bytes in memory, with no file, no machine and no
// command around it: SPRITE12_READER, declared in SPRITE12_READER_HEADER
// (tests/fuzz/CMakeLists.txt gives both, one line a reader). What it returns
// keeps its promises (reader_checks.h).
#include <cstdint>
#include <string_view>

#include SPRITE12_READER_HEADER
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::ByteSource source = formats::memorySource(bytes);
    fuzz::checkRead(fuzz::readWith(SPRITE12_READER, source), source.length);
    return 0;
}
