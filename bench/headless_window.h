// The benchmarks' window: the library's window of the given client size on a headless
// screen of the same size, opened through graphics.h; without a script, or with one
// that only lets virtual time run (for a benchmark that waits or polls: the script is
// never used up).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "graphics.h"

inline void openheadlesswindow(int width, int height, bool polls = false) {
  char screen[32];
  std::snprintf(screen, sizeof screen, "%dx%d", width, height);
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", screen, 1);
  unsetenv("BGI_SCRIPT");
  // Some 23 days of virtual time; a poll lets one millisecond pass. The backend opens
  // the script at initgraph, after which its name can go.
  char path[] = "/tmp/bgi-bench-script-XXXXXX";
  if (polls) {
    const int fd = mkstemp(path);
    if (fd >= 0) {
      const char line[] = "wait 2000000000\n";
      if (write(fd, line, sizeof line - 1) == static_cast<ssize_t>(sizeof line - 1))
        setenv("BGI_SCRIPT", path, 1);
      close(fd);
    }
  }
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", width, height);
  if (polls) unlink(path);
}
