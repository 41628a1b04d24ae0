// The keyboard routines every screen uses, below all of them.
#pragma once

#include <string>

#include "state/programme.h"

// Reads keys until none is left; `touche` ends empty.
void ViderClavier(Programme& p);
// Waits for one key into `touche`; ESC ends the program.
void AttendTouche(Programme& p);

// The code of the last character of a key string: how keys are told apart, so
// ";", "H", "K", "M" and "P" act as F1, Up, Left, Right and Down. 0 for "".
int codeTouche(const std::string& touche);
