// The same program as C++ (console_headers.c).
#include "console_headers.c"
