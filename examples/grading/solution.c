/* Countdown lights: the reference solution. */
#include <graphics.h>
#include <stdio.h>

/* Lights a row of one to eight lamps, then puts them out from right to left, printing progress
   around the animation. */
int main(void) {
  int n = 0, i;
  if (scanf("%d", &n) != 1 || n < 1 || n > 8) return 1;
  printf("%d lights\n", n);
  fflush(stdout);
  initwindow(640, 480, "Countdown");
  setcolor(WHITE);
  outtextxy(20, 20, "Countdown");
  setfillstyle(SOLID_FILL, YELLOW);
  for (i = 0; i < n; i++) fillellipse(60 + 60 * i, 240, 20, 20);
  setfillstyle(SOLID_FILL, BLACK);
  for (i = n - 1; i >= 0; i--) {
    delay(500);
    /* Only the fill is black, so a white ring remains. */
    fillellipse(60 + 60 * i, 240, 20, 20);
  }
  printf("liftoff\n");
  fflush(stdout);
  getch();
  closegraph();
  return 0;
}
