/* A pie chart and sectors inside a clipped viewport, with the arcs' end points found
   by getarccoords and joined by a line. */
#include <graphics.h>

int main(void) {
  int gd = DETECT, gm, i, angle = 0;
  static const int shares[] = {90, 60, 120, 45, 45};
  struct arccoordstype arc1, arc2;
  struct viewporttype view;
  initgraph(&gd, &gm, "", 0, 0);
  for (i = 0; i < 5; i++) {
    setfillstyle(i + 1, i + 9);
    pieslice(200, 240, angle, angle + shares[i], 150);
    angle += shares[i];
  }
  setviewport(450, 100, 850, 380, 1);
  getviewsettings(&view);
  setcolor(WHITE);
  rectangle(0, 0, view.right - view.left, view.bottom - view.top);
  setfillstyle(SOLID_FILL, LIGHTMAGENTA);
  sector(100, 140, 30, 300, 140, 80);
  arc(300, 140, 45, 135, 120);
  getarccoords(&arc1);
  arc(300, 140, 225, 315, 120);
  getarccoords(&arc2);
  setcolor(YELLOW);
  line(arc1.xstart, arc1.ystart, arc2.xend, arc2.yend);
  line(arc1.xend, arc1.yend, arc2.xstart, arc2.ystart);
  getch();
  clearviewport();
  getch();
  closegraph();
  return 0;
}
