/* Two windows at once, for the pages' check (web/check.mjs): "first", 200 by 150 in
   red, and "second", 160 by 120 in green, each its own canvas. A click in a window
   puts a white square there; a key typed into a window puts a yellow square at its top
   left. The close box of the last window ends it. */
#include <graphics.h>

int main(void) {
  int windows[2], open[2] = {1, 1};
  windows[0] = initwindow(200, 150, "first");
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 200, 150);
  windows[1] = initwindow(160, 120, "second");
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 160, 120);
  for (;;) {
    int w;
    for (w = 0; w < 2; ++w) {
      if (!open[w]) continue;
      setcurrentwindow(windows[w]);
      if (graphresult() != grOk) {
        open[w] = 0;
        continue;
      }
      while (kbhit()) {
        getch();
        setfillstyle(SOLID_FILL, YELLOW);
        bar(0, 0, 20, 20);
      }
      if (ismouseclick(WM_LBUTTONDOWN)) {
        int x, y;
        getmouseclick(WM_LBUTTONDOWN, x, y);
        setfillstyle(SOLID_FILL, WHITE);
        bar(x - 2, y - 2, x + 3, y + 3);
      }
    }
    delay(10);
  }
}
