// Firing into and removing from a shot pool.
#include "shotpool.h"

namespace blaster {

void ShotPool::reset(double startheight, double resetto, double step) {
  for (int i = 0; i < POOLSIZE; ++i) {
    x[i] = 0;
    y[i] = startheight;
    prevy[i] = startheight;
    speed[i] = step;
  }
  next = 0;
  resetheight = resetto;
}

void ShotPool::fire(double p) {
  x[next] = p;
  next = next > POOLSIZE - 2 ? 0 : next + 1;
}

void ShotPool::remove(int i) {
  if (i < 0 || i >= POOLSIZE) return;
  x[i] = 0;
  y[i] = prevy[i] = resetheight;
  for (int k = i; k < POOLSIZE - 1; ++k) {
    x[k] = x[k + 1];
    y[k] = y[k + 1];
    prevy[k] = prevy[k + 1];
    speed[k] = speed[k + 1];
  }
  // After a wrap to 0 with shots still in flight, or a shot counted twice while it
  // was the last in flight, `next` is already 0: it stays there, at the first slot.
  if (next > 0) --next;
}

}  // namespace blaster
