/* A student's countdown: nearly right (it never says liftoff). */
#include <graphics.h>
#include <stdio.h>

int main(void) {
  int n, i;
  scanf("%d", &n);
  printf("%d lights\n", n);
  initwindow(640, 480, "Countdown");
  outtextxy(20, 20, "Countdown");
  for (i = 0; i < n; i++) {
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(60 + 60 * i, 240, 20, 20);
  }
  /* Counts down so the rightmost light goes out first: with n = 3 the centres blacked out are x =
     180, 120, then 60, half a second apart. */
  for (i = n - 1; i >= 0; i--) {
    delay(500);
    setfillstyle(SOLID_FILL, BLACK);
    fillellipse(60 + 60 * i, 240, 20, 20);
  }
  getch();
  return 0;
}
