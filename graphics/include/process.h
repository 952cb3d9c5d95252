// The process companion of classic DOS programs: exit, abort and system from the C
// library (<stdlib.h>), and getpid from the system's own header. On Windows the
// system's process.h comes first, so that the C runtime's headers that include it by
// this name still find theirs.
#pragma once

#if defined(_WIN32) && defined(__GNUC__)
#include_next <process.h>
#elif !defined(_WIN32)
#include <unistd.h>
#endif
#include <stdlib.h>

#include "bgi_dos_words.h"
