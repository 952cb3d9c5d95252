// One game of blaster, frame by frame: the ship on the pointer, shots on presses, the
// enemy craft and their shots, the keys, health, fire timers, level changes, the
// warning screen before the last phase and the winning screen.
#pragma once

#include "craft.h"
#include "ship.h"
#include "shotpool.h"

namespace blaster {

inline constexpr int STATUSSIZE = 80;

// The state of one game, set up afresh for each: the play loop's own data, kept in
// one place so that a frame can be run and looked at on its own.
struct Game {
  explicit Game(int startlevel);

  // Runs one frame; false when the frame loop ends (gameover is then set).
  bool frame();

  Ship ship;
  bool running = true;
  bool lastphase = false;
  int currentlevel;
  ShotPool shots;  // the player's
  Craft a, b, c;
  char scoretext[STATUSSIZE];
  char healthtext[STATUSSIZE];
  char leveltext[STATUSSIZE];

 private:
  void drawstatus();
  void takekey();
  void runfiretimers();
  void changelevel();
};

// Plays one game from its first frame to its end, then drops one waiting key, if
// any. Expects the window open, the text style set and the shared variables set for
// a game.
void playloop(int startlevel);

}  // namespace blaster
