/* A program that draws, reads its pixels back and ends by itself: its page says what it
   read in its output panel and that it has ended (scripts/check-packages.sh). */
#include <graphics.h>
#include <stdio.h>

int main(void) {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "", 320, 200);
  setcolor(YELLOW);
  circle(160, 100, 50);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(160, 100, YELLOW);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(10, 10, "chalk web");
  delay(100);
  printf("centre %d, ring %d, corner %d\n", getpixel(160, 100), getpixel(160, 50), getpixel(0, 199));
  closegraph();
  return 0;
}
