/* conio.h, dos.h, alloc.h and process.h beside graphics.h, in the order GRAPHICS_FIRST
   says: each operation has its classic type, the classic words and forms compile
   (far pointers, random with and without its argument, union REGS), and a program
   calling them builds and links (as C when compiled as C, as C++ through
   console_headers.cpp). */
#ifdef GRAPHICS_FIRST
#include <alloc.h>
#include <conio.h>
#include <dos.h>
#include <graphics.h>
#include <process.h>
#else
#include <alloc.h>
#include <conio.h>
#include <dos.h>
#include <graphics.h>
#include <process.h>
#endif

typedef int (*KeyCall)(void);
typedef void (*PlainCall)(void);
typedef void (*IntCall)(int);

int main(void) {
  /* volatile: every operation is linked, none is called here */
  KeyCall volatile keys[] = {getch, getche, kbhit, wherex, wherey};
  IntCall volatile ints[] = {delay, sound, textcolor, textbackground, textattr, _setcursortype};
  PlainCall volatile plain[] = {clrscr,    nosound,  clreol,    delline,  insline,
                                highvideo, lowvideo, normvideo, randomize};
  void (*volatile move)(int, int) = gotoxy;
  void (*volatile textwindow)(int, int, int, int) = window;
  int (*volatile put)(int) = putch;
  int (*volatile puts_)(const char*) = cputs;
  int (*volatile print)(const char*, ...) = cprintf;
  int (*volatile scan)(const char*, ...) = cscanf;
  char* (*volatile line)(char*) = cgets;
  int (*volatile interrupt)(int, union REGS*, union REGS*) = int86;
  int (*volatile interruptx)(int, union REGS*, union REGS*, struct SREGS*) = int86x;
  int (*volatile keyboard)(int) = bioskey;
  unsigned long (*volatile left)(void) = coreleft;
  char far* volatile block;
  union REGS r;
  int n;
  /* Calls that need no window; standard output is no terminal under the tests. */
  nosound();
  textcolor(LIGHTRED);
  randomize();
  n = random(10);
#if !defined(_WIN32) || !defined(__cplusplus) /* C++ on Windows has no random() */
  n += (int)(random() % 2);
#endif
  r.x.ax = 0x1234;
  block = (char far*)farmalloc(16);
  farfree(block);
  return keys[2] != 0 && ints[0] != 0 && plain[1] != 0 && move != 0 && textwindow != 0 &&
                 put != 0 && puts_ != 0 && print != 0 && scan != 0 && line != 0 && interrupt != 0 &&
                 interruptx != 0 && keyboard != 0 && left != 0 && n >= 0 && n < 10 + 1 &&
                 r.h.al == 0x34 && r.h.ah == 0x12
             ? 0
             : 1;
}
