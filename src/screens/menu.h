// The main menu: panels, choices, and a one-second credit in the bottom bar.
#pragma once

#include "state/programme.h"

void AfficheMenu(Programme& p);

// Shown for a second where the fifth choice then stands (at most 26 characters).
extern const char* const kCreditMenu;
