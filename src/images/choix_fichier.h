// The file list of the file loop: the working directory's sprites or bitmaps,
// a name typed without extension, and the file opened as file 1.
#pragma once

#include "state/programme.h"

void ChoixFichier(Programme& p);
