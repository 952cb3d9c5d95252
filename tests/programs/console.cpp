// console: runs the console companions of conio.h and dos.h that its arguments name,
// in order, printing what each returns as [n]:
//   closed          opens a window and closes it (closegraph)
//   classic         opens the classic screen (prints [1] when standard output went
//                   to it, else [0]) | closegraph
//   clrscr | gotoxy X Y | textcolor C
//   getch | getche | kbhit        prints the result
//   delay MS | sound HZ | nosound
//   print TEXT      prints TEXT
//   window W H      opens a window of W by H pixels (initwindow)
//   cputs TEXT | putch C | cprintf N (writes "<N>") | textbackground C | textattr A
//   where (prints [x,y]) | textwindow L T R B | clreol | delline | insline
//   highvideo | lowvideo | normvideo | cursor T (_setcursortype)
//   cgets N (prints [text]) | cscanf (a number: prints [count:n])
//   bioskey N | random N | port (inportb, outportb, peek, poke: prints [0])
// It ends with status 0 after the last one.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "dos.h"
#include "graphics.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const auto number = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
    if (std::strcmp(a, "closed") == 0) {
      // A window opened and closed again, as a program's own closegraph leaves it.
      initwindow(64, 48);
      closegraph();
    } else if (std::strcmp(a, "classic") == 0) {
      FILE* const before = stdout;
      int driver = DETECT, mode = 0;
      initgraph(&driver, &mode, "");
      std::fprintf(before, "[%d]", stdout != before ? 1 : 0);
      std::fflush(before);
    } else if (std::strcmp(a, "closegraph") == 0) {
      closegraph();
    } else if (std::strcmp(a, "clrscr") == 0) {
      clrscr();
    } else if (std::strcmp(a, "gotoxy") == 0) {
      const int x = number();
      gotoxy(x, number());
    } else if (std::strcmp(a, "textcolor") == 0) {
      textcolor(number());
    } else if (std::strcmp(a, "getch") == 0) {
      std::printf("[%d]", getch());
    } else if (std::strcmp(a, "getche") == 0) {
      std::printf("[%d]", getche());
    } else if (std::strcmp(a, "kbhit") == 0) {
      std::printf("[%d]", kbhit());
    } else if (std::strcmp(a, "delay") == 0) {
      delay(number());
    } else if (std::strcmp(a, "sound") == 0) {
      sound(number());
    } else if (std::strcmp(a, "nosound") == 0) {
      nosound();
    } else if (std::strcmp(a, "window") == 0) {
      const int width = number();
      initwindow(width, number());
    } else if (std::strcmp(a, "cputs") == 0 && i + 1 < argc) {
      cputs(argv[++i]);
    } else if (std::strcmp(a, "putch") == 0 && i + 1 < argc) {
      putch(argv[++i][0]);
    } else if (std::strcmp(a, "cprintf") == 0) {
      cprintf("<%d>", number());
    } else if (std::strcmp(a, "textbackground") == 0) {
      textbackground(number());
    } else if (std::strcmp(a, "textattr") == 0) {
      textattr(number());
    } else if (std::strcmp(a, "where") == 0) {
      const int x = wherex();
      std::printf("[%d,%d]", x, wherey());
    } else if (std::strcmp(a, "textwindow") == 0) {
      const int l = number(), t = number(), r = number();
      window(l, t, r, number());
    } else if (std::strcmp(a, "clreol") == 0) {
      clreol();
    } else if (std::strcmp(a, "delline") == 0) {
      delline();
    } else if (std::strcmp(a, "insline") == 0) {
      insline();
    } else if (std::strcmp(a, "highvideo") == 0) {
      highvideo();
    } else if (std::strcmp(a, "lowvideo") == 0) {
      lowvideo();
    } else if (std::strcmp(a, "normvideo") == 0) {
      normvideo();
    } else if (std::strcmp(a, "cursor") == 0) {
      _setcursortype(number());
    } else if (std::strcmp(a, "cgets") == 0) {
      char buffer[40];
      buffer[0] = static_cast<char>(number());
      const char* text = cgets(buffer);
      std::printf("[%s:%d]", text, buffer[1]);
    } else if (std::strcmp(a, "cscanf") == 0) {
      int n = 0;
      const int count = cscanf("%d", &n);
      std::printf("[%d:%d]", count, n);
    } else if (std::strcmp(a, "bioskey") == 0) {
      std::printf("[%d]", bioskey(number()));
    } else if (std::strcmp(a, "random") == 0) {
      const int n = number();
      const int r = random(n);
      std::printf("[%d]", r >= 0 && (r < n || (n <= 1 && r == 0)) ? 1 : 0);
    } else if (std::strcmp(a, "port") == 0) {
      outportb(0x61, 3);
      poke(0xB800, 0, 0x0741);
      std::printf("[%d]", inportb(0x60) + peek(0xB800, 0));
    } else if (std::strcmp(a, "print") == 0 && i + 1 < argc) {
      std::fputs(argv[++i], stdout);
    } else {
      std::fprintf(stderr, "console: unknown step %s\n", a);
      return 2;
    }
  }
  return 0;
}
