// The console companions' side of delay, getch and getche before the first window and
// once the program has closed its window: delay sleeps, and a key is read from the
// terminal or the console (consolereadkey, console_posix.cpp or console_windows.cpp),
// getche echoing it; and getche while the window is open.
#include "console.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "conio.h"
#include "graphics.h"
#include "library.h"

namespace bgi {

void consoledelay(int ms) {
  std::fflush(stdout);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int consolegetch(bool echo) {
  std::fflush(stdout);
  const int c = consolereadkey();
  if (echo && c != EOF) {
    std::putc(c, stdout);
    std::fflush(stdout);
  }
  return c;
}

}  // namespace bgi

// In the window the echo goes to the classic screen's text layer; this library's own
// window has nowhere to echo to.
int getche() {
  if (bgi::onconsole()) return bgi::consolegetch(true);
  const int c = getch();
  if (bgi::textonscreen() && c != 0) bgi::textput(static_cast<unsigned char>(c), true);
  return c;
}
