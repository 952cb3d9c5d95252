// Two windows at once, for the real-window tests: "first" (300 by 200) and "second"
// (200 by 150), each with a picture of its own, and what reaches each written, one
// line each, to the file named by the argument:
//   ready          both pictures are drawn and on the screen
//   key W C        a character from window W's keys (decimal code)
//   click W X Y    a click in window W
//   closed W       window W was closed by its close box
// It runs on delay(1) frames until the last window is closed.
#include <cstdio>

#include "graphics.h"
#include "record.h"

namespace {

using record::note;

void drawfirst() {
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 300, 200);
  setfillstyle(SOLID_FILL, YELLOW);
  bar(20, 20, 120, 80);
  setcolor(WHITE);
  rectangle(150, 100, 280, 180);
}

void drawsecond() {
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 200, 150);
  setfillstyle(SOLID_FILL, BLUE);
  fillellipse(100, 75, 60, 40);
}

}  // namespace

int main(int argc, char** argv) {
  if (!record::open(argc, argv)) return 2;
  const int first = initwindow(300, 200, "first", 0, 0);
  const int second = initwindow(200, 150, "second", 400, 0);
  drawsecond();  // the current window: the one opened last
  setcurrentwindow(first);
  drawfirst();
  delay(1);  // the first frame presents both pictures
  note("ready");
  const int windows[] = {first, second};
  bool open[] = {true, true};
  for (;;) {
    for (int w = 0; w < 2; ++w) {
      if (!open[w]) continue;
      setcurrentwindow(windows[w]);
      if (graphresult() != grOk) {
        open[w] = false;
        note("closed %d", w);
        continue;
      }
      while (kbhit()) note("key %d %d", w, getch());
      if (clickhit()) note("click %d %d %d", w, clickx(), clicky());
    }
    delay(1);
  }
}
