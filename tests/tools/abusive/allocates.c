/* Allocates without end, touching what it gets. */
#include <graphics.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
  initwindow(640, 480, "Countdown");
  for (;;) {
    char* p = malloc(1 << 20);
    memset(p, 1, 1 << 20);
  }
}
