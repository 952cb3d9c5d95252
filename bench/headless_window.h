// The benchmarks' window: the library's window of the given client size on a headless
// screen of the same size, without a script, opened through graphics.h.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "graphics.h"

inline void openheadlesswindow(int width, int height) {
  char screen[32];
  std::snprintf(screen, sizeof screen, "%dx%d", width, height);
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", screen, 1);
  unsetenv("BGI_SCRIPT");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", width, height);
}
