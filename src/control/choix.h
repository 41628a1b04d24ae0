// The main menu's reading of a choice, which leads on to the help pages and
// the working-directory entry.
#pragma once

#include "state/programme.h"

// One key on the menu: sets `choix` to 1-4, or 0.
void LitChoix(Programme& p);
