/* A student's countdown: right, written its own way. */
#include <graphics.h>
#include <stdio.h>

#define RADIUS 20

static void light(int index, int colour) {
  setfillstyle(SOLID_FILL, colour);
  /* Centres lie 60 apart, so lights of radius 20 keep a 20-pixel gap. */
  fillellipse(60 + index * 60, 240, RADIUS, RADIUS);
}

int main() {
  int lights;
  scanf("%d", &lights);
  printf("%d lights\n", lights);
  initwindow(640, 480, "Countdown");
  outtextxy(20, 20, "Countdown");
  int k;
  for (k = 0; k < lights; ++k) light(k, YELLOW);
  while (lights > 0) {
    delay(500);
    /* The decrement comes first, turning the count into the last lit index: 3 lights go out as 2,
       1, 0. */
    light(--lights, BLACK);
  }
  puts("liftoff");
  getch();
  return 0;
}
