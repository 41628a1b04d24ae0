// A reader that includes a command: formats/ is below commands/, so the
// build must refuse the second include (tests/layers.sh builds this alone).
#include "formats/picture.h"
#include "commands/info.h"
