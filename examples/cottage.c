/* A cottage on a hill, as a course's first graphics exercise draws it on the classic
   screen: a border round the screen, walls and a roof of lines flood-filled, a door
   and two windows, a sun of a circle and rays, and a lawn below a hill of arcs. Every
   shape is closed by lines and arcs that share their end points, so each fill stays
   inside it. */
#include <graphics.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  int gd = DETECT, gm, errorcode;
  int midx, ground, i;

  initgraph(&gd, &gm, "C:\\TC\\BGI");
  errorcode = graphresult();
  if (errorcode != grOk) {
    printf("Graphics error: %s\n", grapherrormsg(errorcode));
    exit(1);
  }
  midx = getmaxx() / 2;
  ground = 360;

  setcolor(WHITE);
  rectangle(0, 0, getmaxx(), getmaxy());

  /* the walls, and the roof drawn from the walls' corners up to its peak */
  rectangle(midx - 120, 220, midx + 120, ground);
  line(midx - 120, 220, midx, 120);
  line(midx + 120, 220, midx, 120);
  rectangle(midx - 25, 280, midx + 25, ground);
  rectangle(midx - 95, 250, midx - 45, 300);
  rectangle(midx + 45, 250, midx + 95, 300);
  line(midx - 70, 250, midx - 70, 300);
  line(midx + 70, 250, midx + 70, 300);

  /* the sun and its rays */
  circle(540, 80, 35);
  for (i = 0; i < 360; i += 30) {
    double a = i * 3.14159265 / 180;
    line(540 + (int)(45 * cos(a)), 80 - (int)(45 * sin(a)), 540 + (int)(60 * cos(a)),
         80 - (int)(60 * sin(a)));
  }

  /* the hill behind: arcs meeting the border and each other on the ground line */
  line(0, ground, getmaxx(), ground);
  arc(80, ground, 0, 180, 80);
  arc(560, ground, 0, 180, 80);

  setfillstyle(SOLID_FILL, LIGHTGRAY);
  floodfill(midx - 100, 340, WHITE);
  setfillstyle(XHATCH_FILL, RED);
  floodfill(midx, 170, WHITE);
  setfillstyle(SOLID_FILL, BROWN);
  floodfill(midx, 320, WHITE);
  setfillstyle(SOLID_FILL, LIGHTCYAN);
  floodfill(midx - 80, 270, WHITE);
  floodfill(midx - 60, 270, WHITE);
  floodfill(midx + 60, 270, WHITE);
  floodfill(midx + 80, 270, WHITE);
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(540, 80, WHITE);
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(80, ground - 20, WHITE);
  floodfill(560, ground - 20, WHITE);
  setfillstyle(SOLID_FILL, LIGHTGREEN);
  floodfill(midx, ground + 40, WHITE);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(midx, 40, WHITE);

  setcolor(YELLOW);
  outtextxy(10, getmaxy() - 20, "My cottage - press a key");
  getch();
  closegraph();
  return 0;
}
