// The enemy craft's steps and their shots falling on the ship.
#include "craft.h"

#include "graphics.h"
#include "shared.h"

namespace blaster {
namespace {

// Builds the three enemy craft and runs one's frame: the disc moves, may fire, and then its shots
// fall and are tested against the ship. Craft A's step and the enemy shots' step are copied from
// shared variables at construction, so setupgame must run first. Hits leave through the shared
// count and the ship's flash.
Craft makecraft(int row, double lo, double hi, double hitradius, int outline, double x, double dx,
                int fillcolour, int shotcolour, double startheight, double resetheight) {
  Craft c{};
  c.row = row;
  c.lo = lo;
  c.hi = hi;
  c.hitradius = hitradius;
  c.outlinecolour = outline;
  c.x = x;
  c.dx = dx;
  c.firenow = false;
  c.firecount = 0;
  c.fillcolour = fillcolour;
  c.shotcolour = shotcolour;
  c.shots.reset(startheight, resetheight, enemyshotspeed);
  return c;
}

// An enemy shot's line runs 10 pixels down from its y.
void enemyline(double x, double y) {
  line(static_cast<int>(x), static_cast<int>(y + 10), static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

Craft crafta() { return makecraft(200, 20, 780, 20, 4, 170, craftspeed, 63, 16, 225, 220); }
Craft craftb() { return makecraft(150, 375, 785, 15, 1, 537, 4.5, 34, 15, 175, 175); }
Craft craftc() { return makecraft(150, 15, 450, 15, 14, 93, 4.5, 34, 15, 150, 150); }

void craftstep(Craft& craft, Ship& ship) {
  const double old = craft.x;
  craft.x += craft.dx;
  setcolor(0);
  setfillstyle(SOLID_FILL, 0);
  fillellipse(static_cast<int>(old), craft.row, CRAFTRADIUS, CRAFTRADIUS);
  setcolor(craft.outlinecolour);
  setfillstyle(CRAFTFILL, craft.fillcolour);
  fillellipse(static_cast<int>(craft.x), craft.row, CRAFTRADIUS, CRAFTRADIUS);
  // Craft A, stepping by 2 from 170, turns at 782, since 780 is still within its limits.
  if (craft.x < craft.lo || craft.x > craft.hi) craft.dx = -craft.dx;
  if (craft.firenow) {
    // The scan below already moves this shot: from height 225 at speed 5 it is first drawn at 230.
    craft.shots.fire(craft.x);
    craft.firenow = false;
  }
  ++craft.firecount;
  scanenemyshots(craft.shots, craft.shotcolour, ship);
}

void scanenemyshots(ShotPool& shots, int colour, Ship& ship) {
  for (int i = 0; i < POOLSIZE; ++i) {
    if (shots.x[i] == 0) break;
    shots.prevy[i] = shots.y[i];
    shots.y[i] += shots.speed[i];
    // Erase before drawing: at 5 pixels a step the 10-pixel lines overlap, and erasing later would
    // cut the new one.
    setcolor(0);
    enemyline(shots.x[i], shots.prevy[i]);
    setcolor(colour);
    enemyline(shots.x[i], shots.y[i]);
    if (shots.y[i] > ENEMYLOSTROW) {
      setcolor(0);
      enemyline(shots.x[i], shots.y[i]);
      shots.remove(i);
    }
    // The slot as it now stands: after a removal, the shot that moved down into it.
    if (shots.y[i] > ENEMYHITROW && ship.x - SHIPREACH <= shots.x[i] &&
        shots.x[i] <= ship.x + SHIPREACH) {
      setcolor(0);
      enemyline(shots.x[i], shots.y[i]);
      shots.remove(i);
      ++hits;
      // The ship is drawn before the craft step, so the flash shows in the next frame.
      ship.flash = true;
    }
  }
}

}  // namespace blaster
