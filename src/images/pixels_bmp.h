// The pixel bytes of a bitmap whose header has been read.
#pragma once

#include <optional>
#include <string>

#include "control/programme.h"

// Whether the bitmap open as file 1 can be shown and turned into a sprite:
// otherwise the user is told why, file 1 is closed, and the list comes back.
bool BmpAffichable(Programme& p);
// Why the viewer cannot take the bitmap open as file 1, its header read, in
// French (UTF-8); nothing when it can. The command line gives the same reasons.
std::optional<std::string> RaisonRefusBmp(Programme& p);
// Copies every byte after the colour table into `image` from index 1; closes file 1.
void LitPixels(Programme& p);
