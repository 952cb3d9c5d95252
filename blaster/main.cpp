// blaster: until the game is written, it opens its window and waits for a key.
#include "graphics.h"

int main() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 800, 600);
  getch();
  return 0;
}
