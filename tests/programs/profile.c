/* profile: opens its window the classic way, initgraph with three arguments, prints
   the size it got and ends; the tests run it with BGI_PROFILE set and unset. */
#include <stdio.h>

#include "graphics.h"

int main(void) {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "");
  printf("%dx%d\n", getmaxx() + 1, getmaxy() + 1);
  closegraph();
  return 0;
}
