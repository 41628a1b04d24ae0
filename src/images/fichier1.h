// File number 1 as the bitmap and picture readers take their bytes: read where
// they ask, through SEEK and INPUT$.
#pragma once

#include <algorithm>

#include "formats/byte_source.h"
#include "runtime/file1.h"

inline formats::ByteSource SourceFichier1(rt::File1& f)
{
    return {f.length(), [&f](long debut, long nombre) {
                f.seek(debut);
                return f.read(std::min(nombre, f.length() - debut));
            }};
}
