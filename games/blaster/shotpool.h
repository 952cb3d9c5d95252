// A fixed pool of 30 shots, as the ship and each enemy craft keep them: the shots in
// flight fill the slots from 0 upward, and a slot whose column is 0 is empty.
#pragma once

namespace blaster {

inline constexpr int POOLSIZE = 30;

struct ShotPool {
  double x[POOLSIZE];      // the shot's column; 0 marks an empty slot
  double y[POOLSIZE];      // the upper end of the shot's line
  double prevy[POOLSIZE];  // y before the last step, to erase the previous line
  double speed[POOLSIZE];  // step added to y in each frame
  int next;                // the slot that the next shot fired takes
  double resetheight;      // y written into a slot whose shot is removed

  // Empties the pool: every column 0, every y the start height, every step `step`.
  void reset(double startheight, double resetto, double step);

  // Puts a shot into slot `next` at column p, from whatever height the slot holds;
  // `next` wraps from 29 to 0, so a full pool replaces the column of a shot in flight.
  void fire(double p);

  // Empties slot i and moves every later slot down by one (slot 29 keeps its
  // contents); `next` goes one down but never below 0, so the next fire always
  // lands in a slot of the pool. A slot outside 0..29 is ignored.
  void remove(int i);
};

}  // namespace blaster
