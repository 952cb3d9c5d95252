// Slider's play passes as a plain program for counting instructions: `slider_passes N`
// opens slider's 640 by 480 window on the headless backend (virtual clock), lays out
// the solved board and runs N passes of the play loop, each handling a click that
// slides a tile into the empty place (and back at the next pass); `slider_passes N idle`
// runs N passes with no input. Under callgrind, two values of N give the instructions
// of one pass (bench/README.md).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board.h"
#include "game.h"
#include "graphics.h"

int main(int argc, char** argv) {
  const long n = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : -1;
  const bool idle = argc == 3 && std::strcmp(argv[2], "idle") == 0;
  if (n < 0 || (argc == 3 && !idle) || argc > 3) return 2;
  // A click every 90 ms of virtual time, twice as many as passes: a pass takes more
  // (its delay(100) and its polls, some 109 ms with a move), so that every pass finds
  // one waiting (one that comes while another waits is dropped), on cells (1, 1) and (3, 4) in
  // turn, too far apart to make a double click; the pass slides the tile beside the empty place,
  // which moves between columns 4 and 3 of row 4, whichever click it was.
  std::string script;
  for (long i = 0; i < 2 * n && !idle; ++i) {
    const int column = i % 2 == 0 ? 3 : 1, row = i % 2 == 0 ? 4 : 1;
    script += "click " + std::to_string(slider::cellx(column) + 40) + " " +
              std::to_string(slider::celly(row) + 40) + "\nwait 90\n";
  }
  script += "wait 2000000000\n";
  char path[] = "/tmp/bgi-bench-script-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
    return 1;
  close(fd);
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", "640x480", 1);
  setenv("BGI_SCRIPT", path, 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  unlink(path);
  slider::resetboard();
  slider::Game game;
  long moves = 0;
  for (long i = 0; i < n; ++i) {
    // The play loop's pass (slider/play.cpp), without its quit key.
    if (kbhit()) getch();
    if (clickhit()) {
      // The play loop slides the cell under the click (clickx, clicky); here the cell
      // beside the empty place.
      const int column = game.moves % 2 == 0 ? 3 : 4, row = 4;
      if (clickx() >= 0 && clicky() >= 0) slider::slidetile(game, column, row);
    }
    delay(100);
    game.solved = slider::issolved();
  }
  moves = game.moves;
  // A click that slid nothing is a count that means nothing.
  if (!idle && moves != n) {
    std::fprintf(stderr, "slider_passes: %ld moves in %ld passes\n", moves, n);
    return 1;
  }
  closegraph();
  return 0;
}
