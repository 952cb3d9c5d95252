// A ball bouncing in a box, drawn on two pages: each frame is drawn on the hidden page,
// which is then shown, so the ball never flickers. Esc ends it.
#include <graphics.h>

int main() {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "", 0, 0);
  const int width = getmaxx(), height = getmaxy();
  int x = 100, y = 80, dx = 6, dy = 4;
  const int r = 20;
  int page = 0;
  for (int frame = 0;; ++frame) {
    setactivepage(page);
    setbkcolor(BLUE);
    cleardevice();
    setcolor(WHITE);
    rectangle(0, 0, width, height);
    setfillstyle(SOLID_FILL, YELLOW);
    setcolor(YELLOW);
    fillellipse(x, y, r, r);
    setvisualpage(page);
    page = 1 - page;

    x += dx;
    y += dy;
    if (x - r <= 0 || x + r >= width) dx = -dx;
    if (y - r <= 0 || y + r >= height) dy = -dy;
    delay(20);
    if (kbhit() && getch() == 27) break;
  }
  closegraph();
  return 0;
}
