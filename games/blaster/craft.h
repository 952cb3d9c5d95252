// The enemy craft: discs that sweep to and fro on a fixed row and drop shots on the
// ship.
#pragma once

#include "ship.h"
#include "shotpool.h"

namespace blaster {

inline constexpr int CRAFTRADIUS = 20;
inline constexpr int CRAFTFILL = 6;  // light backslash fill style

struct Craft {
  // How the craft moves and looks.
  int row;           // centre row
  double lo, hi;     // it turns once its x is below lo or above hi
  double hitradius;  // a player shot this close to (x, row) scores
  int outlinecolour;
  // Its state.
  double x, dx;
  bool firenow;   // fire at the next step
  int firecount;  // frames counted towards the next shot
  int fillcolour;
  int shotcolour;
  ShotPool shots;
};

// Craft A, B and C as a game starts.
Craft crafta();
Craft craftb();
Craft craftc();

// One step of a craft in play: move, erase the old disc, draw the new one, turn
// beyond a limit (after drawing), fire when asked, count the frame, then move its
// shots against the ship.
void craftstep(Craft& craft, Ship& ship);

// Moves each shot of an enemy pool one step and draws it in `colour`; a shot past the
// bottom is removed, and a shot low enough in the ship's columns is removed and
// counts as a hit on the ship.
void scanenemyshots(ShotPool& shots, int colour, Ship& ship);

}  // namespace blaster
