/* Writes without end on its standard output. */
#include <graphics.h>
#include <stdio.h>
int main(void) {
  initwindow(640, 480, "Countdown");
  for (;;) printf("liftoff liftoff liftoff liftoff liftoff liftoff liftoff liftoff\n");
}
