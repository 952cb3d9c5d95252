// The process companion of classic DOS programs: exit, abort and system from the C
// library (<stdlib.h>), and getpid from the system's own header. On Windows the
// system's process.h comes first, so that the C runtime's headers that include it by
// this name still find theirs; for them it adds nothing else (not even the far and
// near words, which dos.h and alloc.h bring).
#pragma once

#if defined(_WIN32) && defined(__GNUC__)
#pragma GCC system_header  // include_next is an extension: no warning for it here
#include_next <process.h>
#elif !defined(_WIN32)
#include <unistd.h>
#endif
#include <stdlib.h>
