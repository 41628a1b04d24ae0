// GIF files in the page, where giflib is not: Debian has no build of it for
// emscripten, and the browser's decoders do not give a GIF's frames as they
// are before the browser composites them. GIFs are the native program's.
#include "formats/gif/reader.h"

namespace formats {

AnimationRead readGif(const ByteSource&, const PictureLimits&)
{
    return {{}, "les GIF ne sont lus que par le programme installé (sprite12 convert), pas par la page"};
}

}  // namespace formats
