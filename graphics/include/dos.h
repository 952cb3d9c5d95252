// The DOS companions that programs written for the BGI interface include beside
// graphics.h: delay (that of graphics.h: it waits on the window's clock while a window
// is open, and sleeps on the console before the first window and once the program has
// closed it), a square-wave tone on the sound device, randomize and random(n), the
// software interrupts of the mouse (0x33) and the keyboard (0x16) answered from the
// window's own input, bioskey, and the port and memory calls of the PC, which have
// nothing to reach here (docs/console.md). Compiles as C (C99 and later) and as C++
// (C++11 and later), with C linkage.
#pragma once

// Before random's macro below, so that the C library's own random() is declared as it is.
#include <stdlib.h>

#include "bgi_api.h"
#include "bgi_dos_words.h"

// The registers of a software interrupt: 16-bit words, and their bytes over them (al
// the low byte of ax, ah its high byte, ...). flags holds the flags register's bits
// (0x0040 the zero flag), cflag the carry flag.
struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  struct WORDREGS x;
  struct BYTEREGS h;
};
struct SREGS {
  unsigned short es, cs, ss, ds;
};

#ifdef __cplusplus
extern "C" {
#endif

BGI_API void delay(int ms);
BGI_API void sound(int hz);  // starts a tone of hz hertz until nosound; 0 or less stops it
BGI_API void nosound(void);

// The random number generator seeded from the clock; random(num), a number 0 to
// num - 1 from rand() (0 for num 1 or less), which bgi_random(1, num) is; and
// bgi_random(0, ...), the C library's random() where it has one (else rand()).
BGI_API void randomize(void);
BGI_API int bgi_random(int withnumber, int num);

// Interrupt intno with the registers of `in`; `out` gets them as the service leaves
// them (out may be in). Returns out's ax. Interrupts 0x33 and 0x16 are served; any
// other says so on stderr, once, and leaves the registers as they came.
BGI_API int int86(int intno, union REGS* in, union REGS* out);
BGI_API int int86x(int intno, union REGS* in, union REGS* out, struct SREGS* segs);
// The keyboard's services: 0 waits for a key and returns its scan code times 256 plus
// its character, 1 returns the waiting key without taking it (0: none), 2 the shift
// keys held (1 right Shift, 2 left Shift, 4 Ctrl, 8 Alt). 0x10 to 0x12 are the same.
BGI_API int bioskey(int cmd);

// The PC's ports and memory: nothing to reach here. Each says so on stderr, once, and
// reads 0 or writes nothing.
BGI_API unsigned char inportb(int port);
BGI_API int inport(int port);
BGI_API void outportb(int port, unsigned char value);
BGI_API void outport(int port, int value);
BGI_API int peek(unsigned segment, unsigned offset);
BGI_API char peekb(unsigned segment, unsigned offset);
BGI_API void poke(unsigned segment, unsigned offset, int value);
BGI_API void pokeb(unsigned segment, unsigned offset, char value);

#ifdef __cplusplus
}  // extern "C"

// random(num) beside the C library's random(): an overload.
inline int random(int num) { return bgi_random(1, num); }
#else
// random(num) and random(): the text of the argument tells them apart ("" is 1 byte).
#define random(...) bgi_random(sizeof(#__VA_ARGS__) > 1, __VA_ARGS__ + 0)
#endif
