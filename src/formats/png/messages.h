// libpng's English messages as the French reason a user reads.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// Why libpng stopped reading, in French, from the `error` it gave (often
// after the chunk it was reading, "IDAT: incorrect header check") and the
// first warning it gave about IHDR, empty when none: "PNG illisible :
// données d'image incomplètes", "PNG illisible : en-tête IHDR invalide
// (profondeur de bits inconnue)"... A message it is not known to give says
// "PNG illisible" and the chunk, never its English.
std::string pngRefusal(std::string_view error, std::string_view headerWarning);

}  // namespace formats
