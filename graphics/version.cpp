// bgiversion: the version this library was built as, the BGI_VERSION of its own
// graphics.h.
#include "graphics.h"

const char* bgiversion(void) { return BGI_VERSION; }
