// The entry of a new working directory on the menu's bottom line.
#pragma once

#include "control/programme.h"

void ChangeChemin(Programme& p);
