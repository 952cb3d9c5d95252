// console: runs the console companions of conio.h and dos.h that its arguments name,
// in order, printing what each returns as [n]:
//   closed          opens a window and closes it (closegraph)
//   clrscr | gotoxy X Y | textcolor C
//   getch | getche | kbhit        prints the result
//   delay MS | sound HZ | nosound
//   print TEXT      prints TEXT
//   window W H      opens a window of W by H pixels (initwindow)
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
    } else if (std::strcmp(a, "print") == 0 && i + 1 < argc) {
      std::fputs(argv[++i], stdout);
    } else {
      std::fprintf(stderr, "console: unknown step %s\n", a);
      return 2;
    }
  }
  return 0;
}
