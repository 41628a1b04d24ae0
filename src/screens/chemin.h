// The entry of a new working directory on the menu's bottom line.
#pragma once

#include "state/programme.h"

void ChangeChemin(Programme& p);
