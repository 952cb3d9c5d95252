// The console companions that programs written for the BGI interface include beside
// graphics.h: keys, and the terminal's screen, cursor and text colour. getch and kbhit
// are those of graphics.h (the window's keys while the window is open; the terminal's
// once the program has closed it); the others act on the terminal, writing ANSI
// sequences only when standard output is one. Compiles as C (C99 and later) and as
// C++ (C++11 and later), with C linkage.
#pragma once

#include "bgi_api.h"

#ifdef __cplusplus
extern "C" {
#endif

BGI_API int getch(void);
BGI_API int getche(void);  // getch that echoes the character it reads on the terminal
BGI_API int kbhit(void);
BGI_API void clrscr(void);
BGI_API void gotoxy(int x, int y);  // column x, row y, from 1, 1 at the top left
BGI_API void textcolor(int color);  // colours 0 to 15 as graphics.h names them; 128 adds blinking

#ifdef __cplusplus
}  // extern "C"
#endif
