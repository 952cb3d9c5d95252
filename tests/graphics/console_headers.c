/* conio.h and dos.h beside graphics.h, in the order GRAPHICS_FIRST says: each
   operation has its classic type, and a program calling them builds and links (as C
   when compiled as C, as C++ through console_headers.cpp). */
#ifdef GRAPHICS_FIRST
#include <graphics.h>
#include <conio.h>
#include <dos.h>
#else
#include <conio.h>
#include <dos.h>
#include <graphics.h>
#endif

typedef int (*KeyCall)(void);
typedef void (*PlainCall)(void);
typedef void (*IntCall)(int);

int main(void) {
  /* volatile: every operation is linked, none is called here */
  KeyCall volatile keys[] = {getch, getche, kbhit};
  IntCall volatile ints[] = {delay, sound, textcolor};
  PlainCall volatile plain[] = {clrscr, nosound};
  void (*volatile move)(int, int) = gotoxy;
  /* Calls that need no window; standard output is no terminal under the tests. */
  nosound();
  textcolor(LIGHTRED);
  return keys[2] != 0 && ints[0] != 0 && plain[1] != 0 && move != 0 ? 0 : 1;
}
