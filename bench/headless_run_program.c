/* One small program's whole headless run, as tests and grading run them: a 900 by 480
   window, a few figures and one line of text, then the script takes one PNG snapshot
   and a key ends it (bench/headless_runs starts it over and over). */
#include <graphics.h>

int main(void) {
  initwindow(900, 480, "run", 0, 0, 0, 1);
  setcolor(WHITE);
  rectangle(150, 200, 450, 400);
  setfillstyle(SOLID_FILL, BROWN);
  bar(151, 201, 450, 400);
  setcolor(YELLOW);
  circle(600, 90, 40);
  line(0, 400, 899, 400);
  setfillstyle(SOLID_FILL, GREEN);
  fillellipse(700, 300, 60, 30);
  setcolor(LIGHTCYAN);
  outtextxy(20, 20, "Score: 10");
  getch();
  closegraph();
  return 0;
}
