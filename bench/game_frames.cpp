// Blaster's frames as a plain program for counting instructions: `game_frames N` opens
// blaster's 800 by 600 window on the headless backend (virtual clock, a script that only
// lets time run), sets up a game at level 1 and runs N frames of it with no input, as
// the frames tests do. Under callgrind, two values of N give the instructions of one
// frame (scripts/bench.sh).
#include <cstdio>
#include <cstdlib>

#include "flow.h"
#include "graphics.h"
#include "headless_window.h"
#include "playloop.h"
#include "shared.h"

int main(int argc, char** argv) {
  const long n = argc == 2 ? std::strtol(argv[1], nullptr, 10) : -1;
  if (n < 0) return 2;
  openheadlesswindow(800, 600, true);
  settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
  blaster::level = 1;
  blaster::score = 0;
  blaster::hits = 0;
  blaster::setupgame();
  blaster::Game game(1);
  long run = 0;
  while (run < n && game.frame()) ++run;
  // A game that ends sooner (the ship hit nine times) is a count that means nothing.
  if (run < n) {
    std::fprintf(stderr, "game_frames: the game ended after %ld frames\n", run);
    return 1;
  }
  return 0;
}
