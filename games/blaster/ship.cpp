// The player's ship on the pointer and the player's shots against the craft.
#include "ship.h"

#include <cmath>

#include "craft.h"
#include "graphics.h"
#include "shared.h"

namespace blaster {
namespace {

void wings(double s) {
  arc(static_cast<int>(s + 5), 570, 350, 80, 10);
  arc(static_cast<int>(s - 5), 570, 135, 190, 10);
}

// A player shot's line runs 20 pixels down from its y.
void playerline(double x, double y) {
  line(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x), static_cast<int>(y + 20));
}

double distance(double x, double y, const Craft& c) {
  return std::sqrt((x - c.x) * (x - c.x) + (y - c.row) * (y - c.row));
}

// Erases slot i's line as the slot now stands, removes it and counts a score.
void scoreslot(ShotPool& shots, int i) {
  setcolor(0);
  playerline(shots.x[i], shots.y[i]);
  shots.remove(i);
  ++score;
}

}  // namespace

void moveship(Ship& ship) {
  const double old = ship.x;
  ship.x = pointerx();
  setcolor(0);
  setfillstyle(SOLID_FILL, 0);
  fillellipse(static_cast<int>(old), SHIPROW, 10, 15);
  wings(old);

  const double s = ship.x;
  if (ship.flash) {
    setcolor(4);
    setfillstyle(INTERLEAVE_FILL, 34);
  } else {
    setcolor(63);
    setfillstyle(INTERLEAVE_FILL, 55);
  }
  fillellipse(static_cast<int>(s), SHIPROW, 10, 15);
  setcolor(4);
  wings(s);
  setcolor(14);
  setfillstyle(SOLID_FILL, 4);
  fillellipse(static_cast<int>(s), 560, 2, 7);
  ship.flash = false;
}

void scanplayershots(ShotPool& shots, const Craft& a, const Craft& b, const Craft& c) {
  for (int i = 0; i < POOLSIZE; ++i) {
    if (shots.x[i] == 0) break;
    shots.prevy[i] = shots.y[i];
    shots.y[i] += shots.speed[i];
    setcolor(0);
    playerline(shots.x[i], shots.prevy[i]);
    setcolor(PLAYERSHOTCOLOUR);
    playerline(shots.x[i], shots.y[i]);

    // All three distances from this shot, before anything is removed.
    const double x = shots.x[i], y = shots.y[i];
    const double da = distance(x, y, a), db = distance(x, y, b), dc = distance(x, y, c);
    if (y < PLAYERLOSTROW) {
      setcolor(0);
      playerline(x, y);
      shots.remove(i);
    }
    if (da <= a.hitradius) scoreslot(shots, i);
    if (db <= b.hitradius) scoreslot(shots, i);
    if (dc <= c.hitradius) scoreslot(shots, i);
  }
}

}  // namespace blaster
