/* A house drawn with outlines and flood-filled: walls, roof, door, windows, a sun and
   a lawn, each filled with its own pattern. */
#include <graphics.h>

int main(void) {
  int gd = DETECT, gm;
  int roof[] = {150, 200, 300, 100, 450, 200, 150, 200};
  initgraph(&gd, &gm, "", 0, 0);

  setcolor(WHITE);
  rectangle(150, 200, 450, 400);
  drawpoly(4, roof);
  rectangle(270, 300, 330, 400);
  rectangle(180, 240, 240, 290);
  rectangle(360, 240, 420, 290);
  circle(600, 90, 40);
  line(0, 400, getmaxx() + 1, 400); /* a line leaves out its last point */

  setfillstyle(SOLID_FILL, BROWN);
  floodfill(200, 350, WHITE);
  setfillstyle(XHATCH_FILL, RED);
  floodfill(300, 150, WHITE);
  setfillstyle(SOLID_FILL, DARKGRAY);
  floodfill(300, 350, WHITE);
  setfillstyle(CLOSE_DOT_FILL, LIGHTCYAN);
  floodfill(210, 260, WHITE);
  floodfill(390, 260, WHITE);
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(600, 90, WHITE);
  setfillstyle(LTSLASH_FILL, GREEN);
  floodfill(20, 440, WHITE);

  getch();
  closegraph();
  return 0;
}
