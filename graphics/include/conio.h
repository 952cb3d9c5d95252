// The console companions that programs written for the BGI interface include beside
// graphics.h: keys, the text screen with its text window, cursor and colours, and the
// console's own output and input. getch and kbhit are those of graphics.h (the
// window's keys while a window is open; the terminal's before the first window and
// once the program has closed it). The text operations act on the terminal, or on the
// classic screen's text layer while the classic screen is open (docs/console.md).
// Compiles as C (C99 and later) and as C++ (C++11 and later), with C linkage.
#pragma once

#include "bgi_api.h"

// textcolor's blinking bit, and the cursor types of _setcursortype.
#define BLINK 128
#define _NOCURSOR 0
#define _SOLIDCURSOR 1
#define _NORMALCURSOR 2

#ifdef __cplusplus
extern "C" {
#endif

BGI_API int getch(void);
BGI_API int getche(void);  // getch that echoes the character it reads
BGI_API int kbhit(void);
BGI_API void clrscr(void);          // clears the text window, the cursor at its top left
BGI_API void gotoxy(int x, int y);  // column x, row y of the text window, from 1, 1
BGI_API int wherex(void);
BGI_API int wherey(void);
BGI_API void textcolor(int color);  // colours 0 to 15 as graphics.h names them; BLINK adds blinking
BGI_API void textbackground(int color);  // colours 0 to 7
BGI_API void textattr(int attribute);    // colour, background times 16, BLINK
BGI_API void highvideo(void);
BGI_API void lowvideo(void);
BGI_API void normvideo(void);
BGI_API void clreol(void);
BGI_API void delline(void);
BGI_API void insline(void);
// The text window: columns left..right, rows top..bottom of the screen, from 1.
BGI_API void window(int left, int top, int right, int bottom);
BGI_API void _setcursortype(int type);
BGI_API int putch(int c);
BGI_API int cputs(const char* text);
BGI_API int cprintf(const char* format, ...);
// str[0] holds the most characters to read; str[1] gets how many were; they follow
// from str[2], which it returns.
BGI_API char* cgets(char* str);
BGI_API int cscanf(const char* format, ...);

#ifdef __cplusplus
}  // extern "C"
#endif
