// The DOS companions that programs written for the BGI interface include beside
// graphics.h: delay (that of graphics.h: it waits on the window's clock while the
// window is open, and sleeps once the program has closed it) and a square-wave tone
// on the sound device. Compiles as C (C99 and later) and as C++ (C++11 and later),
// with C linkage.
#pragma once

#include "bgi_api.h"

#ifdef __cplusplus
extern "C" {
#endif

BGI_API void delay(int ms);
BGI_API void sound(int hz);  // starts a tone of hz hertz until nosound; 0 or less stops it
BGI_API void nosound(void);

#ifdef __cplusplus
}  // extern "C"
#endif
