// File number 1 as the picture readers take their bytes: read where they ask,
// through SEEK and INPUT$.
#pragma once

#include <algorithm>

#include "formats/byte_source.h"
#include "system/file1.h"

namespace formats {

inline ByteSource fileSource(rt::File1& f)
{
    return {f.length(), [&f](long offset, long count) {
                f.seek(offset);
                return f.read(std::min(count, f.length() - offset));
            }};
}

}  // namespace formats
