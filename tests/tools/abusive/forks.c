/* Starts processes without end, each of which spins. */
#include <graphics.h>
#include <unistd.h>
int main(void) {
  initwindow(640, 480, "Countdown");
  for (;;) fork();
}
