/* Loops for ever without waiting. */
#include <graphics.h>
int main(void) {
  volatile unsigned long n = 0;
  initwindow(640, 480, "Countdown");
  for (;;) ++n;
}
