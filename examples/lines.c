/* Line styles and thicknesses, then a rubber band: a line drawn in XOR mode follows
   the mouse from the centre and is erased by drawing it again. A key ends it. */
#include <graphics.h>

int main(void) {
  int gd = DETECT, gm, style, width, y = 20;
  int cx, cy, lastx, lasty;
  initgraph(&gd, &gm, "", 0, 0);
  setcolor(WHITE);
  for (width = 1; width <= 3; width += 2) {
    for (style = SOLID_LINE; style <= DASHED_LINE; style++) {
      setlinestyle(style, 0, width);
      line(20, y, 300, y);
      y += 20;
    }
  }
  setlinestyle(USERBIT_LINE, 0xF0F0, NORM_WIDTH);
  line(20, y, 300, y);
  setlinestyle(USERBIT_LINE, 0xAAAA, 5);
  rectangle(20, y + 20, 300, y + 80);

  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setwritemode(XOR_PUT);
  setcolor(YELLOW);
  cx = getmaxx() / 2 + 150;
  cy = getmaxy() / 2;
  lastx = cx;
  lasty = cy;
  line(cx, cy, lastx, lasty);
  while (!kbhit()) {
    int x = mousex(), y2 = mousey();
    if (x != lastx || y2 != lasty) {
      line(cx, cy, lastx, lasty); /* erases the old band */
      line(cx, cy, x, y2);
      lastx = x;
      lasty = y2;
    }
    delay(10);
  }
  getch();
  closegraph();
  return 0;
}
