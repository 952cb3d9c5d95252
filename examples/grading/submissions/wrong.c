/* A student's countdown: wrong (always three lights, the first goes out first, and it
   ends without waiting for a key). */
#include <graphics.h>
#include <stdio.h>

void main(void) {
  int i;
  printf("3 lights\n");
  initwindow(640, 480, "Countdown");
  setfillstyle(SOLID_FILL, YELLOW);
  for (i = 0; i < 3; i++) fillellipse(60 + 60 * i, 240, 20, 20);
  setfillstyle(SOLID_FILL, BLACK);
  for (i = 0; i < 3; i++) {
    delay(500);
    fillellipse(60 + 60 * i, 240, 20, 20);
  }
  printf("liftoff\n");
}
