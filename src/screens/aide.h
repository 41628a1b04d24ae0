// The two help pages over the main menu; Up and Down turn the pages, any other
// key leaves them and stays in `touche` for the menu.
#pragma once

#include "state/programme.h"

void MenuAide(Programme& p);
