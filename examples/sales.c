/* A bar chart of a year's sales, as a course's exercise draws it on the classic
   screen: a double border, axes with ticks, a bar for each quarter filled in its own
   colour and outlined, a legend of small boxes, and labels laid out by the 8 by 8
   pixels of the default font. */
#include <graphics.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  int gd = DETECT, gm, errorcode;
  int sales[4] = {120, 200, 150, 260};
  int colours[4] = {LIGHTBLUE, LIGHTRED, YELLOW, LIGHTGREEN};
  int left = 100, bottom = 400, width = 80, gap = 40, i, n;
  char label[16];

  initgraph(&gd, &gm, "");
  errorcode = graphresult();
  if (errorcode != grOk) {
    printf("Graphics error: %s\n", grapherrormsg(errorcode));
    exit(1);
  }

  setcolor(WHITE);
  rectangle(0, 0, getmaxx(), getmaxy());
  rectangle(4, 4, getmaxx() - 4, getmaxy() - 4);
  outtextxy(getmaxx() / 2 - 4 * 20, 20, "Sales of the year 1992");

  /* the axes and the ticks every 50 */
  line(left, bottom, left + 4 * (width + gap), bottom);
  line(left, bottom, left, bottom - 300);
  for (i = 0; i <= 300; i += 50) {
    line(left - 5, bottom - i, left, bottom - i);
    sprintf(label, "%3d", i);
    outtextxy(left - 5 - 8 * 3 - 4, bottom - i - 4, label);
  }

  for (i = 0; i < 4; ++i) {
    int x = left + gap + i * (width + gap);
    setfillstyle(SOLID_FILL, colours[i]);
    bar(x, bottom - sales[i], x + width, bottom);
    rectangle(x, bottom - sales[i], x + width, bottom);
    sprintf(label, "Q%d", i + 1);
    outtextxy(x + width / 2 - 8, bottom + 10, label);
    n = sprintf(label, "%d", sales[i]);
    outtextxy(x + width / 2 - 4 * n, bottom - sales[i] - 12, label);
  }

  /* the legend */
  for (i = 0; i < 4; ++i) {
    setfillstyle(SOLID_FILL, colours[i]);
    bar(560, 60 + 20 * i, 570, 70 + 20 * i);
    rectangle(560, 60 + 20 * i, 570, 70 + 20 * i);
    sprintf(label, "Q%d", i + 1);
    outtextxy(580, 62 + 20 * i, label);
  }

  getch();
  closegraph();
  return 0;
}
