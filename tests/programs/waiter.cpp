// waiter: a 640 by 480 window that waits in the call its argument names, so that a
// script can end it from outside.
//   waiter getch   waits for one key, then ends with status 7
//   waiter kbhit   polls kbhit until a key comes, then ends with status 7
//   waiter delay   a frame loop (clear, delay(1)) that never ends by itself
// Closing the window ends it with status 0 in each of them.
#include <cstdio>
#include <cstring>

#include "graphics.h"

int main(int argc, char** argv) {
  const char* how = argc == 2 ? argv[1] : "";
  const bool known = std::strcmp(how, "getch") == 0 || std::strcmp(how, "kbhit") == 0 ||
                     std::strcmp(how, "delay") == 0;
  if (!known) {
    std::fputs("usage: waiter getch|kbhit|delay\n", stderr);
    return 1;
  }
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  if (std::strcmp(how, "getch") == 0) {
    getch();
    return 7;
  }
  if (std::strcmp(how, "kbhit") == 0) {
    while (!kbhit()) {
    }
    return 7;
  }
  for (;;) {
    cleardevice();
    delay(1);
  }
}
