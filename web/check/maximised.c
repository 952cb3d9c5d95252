/* A window opened maximised, for the pages' check (web/check.mjs): it fills the page's
   viewport less the frame and follows it as the viewport changes. The picture is a
   blue screen-sized page with a red bar in its bottom right corner, partly below the
   client area until the window grows; a key ends it. */
#include <graphics.h>

int main(void) {
  int driver = VGA, mode = 3; /* mode 3: maximised */
  initgraph(&driver, &mode, "", 0, 0);
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 16384, 16384);
  setfillstyle(SOLID_FILL, RED);
  bar(700, 560, 799, 599);
  getch();
  closegraph();
  return 0;
}
