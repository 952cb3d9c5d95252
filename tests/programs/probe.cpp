// The probe of the real-window tests: a program of the library that opens a 640 by 480
// window, draws a fixed picture, and writes what reaches it, one line each, to the file
// named by its argument:
//   size W H       the client size the library knows (at start and on each change)
//   ready          the picture is drawn and on the screen
//   key C          a character from kbhit/getch (decimal code)
//   press X Y      presshit, with clickx/clicky
//   click X Y      clickhit, with clickx/clicky
//   pointer X      pointerx, when it changes
// It runs on delay(1) frames until its window is closed.
#include <cstdio>

#include "graphics.h"
#include "inspect.h"  // the client size the library knows
#include "record.h"

namespace inspect = bgi::inspect;

namespace {

using record::note;

// A fixed picture of the library's figures, in the window and its page. The last bar
// reaches past the 640 by 480 client area: the part outside shows only when the
// window grows and is repainted from the page.
void draw() {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 640, 480);
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar(10, 10, 110, 60);
  setfillstyle(HATCH_FILL, YELLOW);
  bar(10, 70, 110, 130);
  setcolor(LIGHTGREEN);
  line(120, 10, 120, 300);
  line(130, 290, 400, 140);
  setcolor(WHITE);
  rectangle(130, 200, 400, 260);
  setfillstyle(SOLID_FILL, MAGENTA);
  fillellipse(300, 380, 60, 40);
  putpixel(639, 0, YELLOW);
  putpixel(0, 479, LIGHTCYAN);
  setfillstyle(SOLID_FILL, BROWN);
  bar(500, 400, 760, 560);
}

}  // namespace

int main(int argc, char** argv) {
  if (!record::open(argc, argv)) return 2;
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "", 640, 480);
  cleardevice();
  draw();
  int width = inspect::window().windowwidth, height = inspect::window().windowheight;
  note("size %d %d", width, height);
  delay(1);  // the first frame presents the picture
  note("ready");
  int pointer = pointerx();
  for (;;) {
    while (kbhit()) note("key %d", getch());
    if (presshit()) note("press %d %d", clickx(), clicky());
    if (clickhit()) note("click %d %d", clickx(), clicky());
    if (pointerx() != pointer) {
      pointer = pointerx();
      note("pointer %d", pointer);
    }
    if (inspect::window().windowwidth != width || inspect::window().windowheight != height) {
      width = inspect::window().windowwidth;
      height = inspect::window().windowheight;
      note("size %d %d", width, height);
    }
    delay(1);
  }
}
