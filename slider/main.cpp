// slider: until the game is written, it opens its window and waits for a key.
#include "graphics.h"

int main() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  getch();
  return 0;
}
