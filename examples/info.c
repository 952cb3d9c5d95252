/* What the driver reports: opens the window, writes the driver, mode and sizes in it,
   then closes it and prints the same on the console, waiting for a key there. */
#include <graphics.h>
#include <stdio.h>

int main(void) {
  int gd = DETECT, gm, error, xasp, yasp, lo, hi;
  char line[80];
  detectgraph(&gd, &gm);
  initgraph(&gd, &gm, "", 0, 0);
  error = graphresult();
  if (error != grOk) {
    printf("Graphics error: %s\n", grapherrormsg(error));
    return 1;
  }
  getaspectratio(&xasp, &yasp);
  getmoderange(gd, &lo, &hi);
  sprintf(line, "Driver %s, mode %s (%d of %d..%d)", getdrivername(), getmodename(gm), gm,
          lo, hi);
  outtextxy(10, 10, line);
  sprintf(line, "%d by %d pixels, colours 0..%d, aspect %d:%d", getmaxx() + 1, getmaxy() + 1,
          getmaxcolor(), xasp, yasp);
  outtextxy(10, 30, line);
  getch();
  closegraph();
  printf("%d by %d, %d colours\n", getmaxx() + 1, getmaxy() + 1, getmaxcolor() + 1);
  printf("Press a key.\n");
  getch();
  return 0;
}
