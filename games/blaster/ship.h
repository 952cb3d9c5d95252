// The player's ship at the bottom of the window, on the pointer's column, and the
// player's shots climbing from it towards the enemy craft.
#pragma once

#include "shotpool.h"

namespace blaster {

struct Craft;

inline constexpr int SHIPROW = 565;             // centre row of the ship's body
inline constexpr double SHIPSTART = 300;        // where the first frame's erase is drawn
inline constexpr double SHIPREACH = 20;         // an enemy shot this close in x hits it
inline constexpr double ENEMYHITROW = 540;      // ... once its y is below this row
inline constexpr double ENEMYLOSTROW = 590;     // an enemy shot below this row is gone
inline constexpr double PLAYERSTART = 550;      // start and reset height of player shots
inline constexpr double PLAYERLOSTROW = 20;     // a player shot above this row is gone
inline constexpr double LATESHOTSPEED = -3.25;  // player shots' step from score 30 on
inline constexpr int PLAYERSHOTCOLOUR = 15;

struct Ship {
  double x = SHIPSTART;
  bool flash = false;  // hit since it was last drawn
};

// Moves the ship to the pointer's column: erases it at its old column, draws it at
// the new one (in the hit colours when it was hit) and clears the flash.
void moveship(Ship& ship);

// Moves each player shot one step, draws it and counts it against every craft whose
// hit zone it reaches (all three, whichever are in play), removing it from the pool.
void scanplayershots(ShotPool& shots, const Craft& a, const Craft& b, const Craft& c);

}  // namespace blaster
