// Where a reader takes a file's bytes from: a file open for reading or bytes in
// memory, read where the reader asks rather than all at once, so that a large
// file costs only the bytes the reader needs of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace formats {

struct ByteSource {
    long length = 0;
    // Up to `count` bytes from `offset` (0 <= offset <= length): fewer where the file ends.
    std::function<std::string(long offset, long count)> read;
};

// `bytes`, which must outlive the source.
ByteSource memorySource(std::string_view bytes);

// The bytes of a source one at a time from an offset, fetched a block at a time.
class ByteCursor {
public:
    ByteCursor(const ByteSource& source, long offset) : source_(source), next_(offset) {}
    // The next byte (0-255), or -1 past the end of the source.
    int next();

private:
    const ByteSource& source_;
    long next_;
    std::string block_;
    long blockStart_ = 0;
};

}  // namespace formats
