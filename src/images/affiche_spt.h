// The sprite viewer: a sprite or mask file drawn at the top left corner, with
// its size below it.
#pragma once

#include <optional>
#include <string>

#include "state/programme.h"

void AfficheSpt(Programme& p);
// Reads every whole word of the sprite or mask file open as file 1, from where
// it stands to its end, into `sprite` and closes the file. Returns why the
// viewer cannot show it, in French (UTF-8), or nothing when it can.
std::optional<std::string> LitSprite(Programme& p);
