// The sprite viewer: a sprite or mask file drawn at the top left corner, with
// its size below it.
#pragma once

#include "control/programme.h"

void AfficheSpt(Programme& p);
