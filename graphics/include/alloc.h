// The memory companion of classic DOS programs: the C library's allocation (malloc,
// calloc, realloc, free, from <stdlib.h>), the far heap's names for the same calls, and
// how much memory is left (docs/console.md). Compiles as C and as C++, with C linkage.
#pragma once

#include <stdlib.h>

#include "bgi_api.h"
#include "bgi_dos_words.h"

// The far heap is the one heap.
#define farmalloc(size) malloc(size)
#define farcalloc(count, size) calloc((count), (size))
#define farrealloc(block, size) realloc((block), (size))
#define farfree(block) free(block)

#ifdef __cplusplus
extern "C" {
#endif

// The memory left, as a classic program prints it: the 640 KB of the PC's memory, as if
// all of it were free (the system's memory is no longer counted this way).
BGI_API unsigned long coreleft(void);
BGI_API unsigned long farcoreleft(void);

#ifdef __cplusplus
}  // extern "C"
#endif
