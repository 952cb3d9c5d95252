/* initgraph called as C programs call it, for the profile tests: with the classic
   three arguments and with five. Compiled as C99. */
#include "graphics.h"

void profile_initgraph3(int* driver, int* mode) { initgraph(driver, mode, ""); }
void profile_initgraph5(int* driver, int* mode, int width, int height) {
  initgraph(driver, mode, "", width, height);
}
