// The program's start-up and its one loop of control.
#pragma once

#include "state/programme.h"

void Demarrage(Programme& p);
// Runs until a routine ends the program.
[[noreturn]] void BouclePrincipale(Programme& p);
