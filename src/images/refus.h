// A file the program cannot take: a clear message naming it, a key, and back
// to the file list.
#pragma once

#include <string>

#include "state/programme.h"

// `fichier` in CP850, `raison` in UTF-8.
void RefuseFichier(Programme& p, const std::string& fichier, const std::string& raison);
