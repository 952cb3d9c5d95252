// A font's turn (its escapement, 0 to 3599 tenths of a degree) as the cosine and sine
// that carry the text's frame onto the device: whole numbers for a multiple of 90
// degrees, so that those turns are exact.
#pragma once

#include <cmath>

namespace plat {

struct Turn {
  bool square = true;
  int ic = 1, is = 0;   // a square turn
  double c = 1, s = 0;  // every turn
};

inline Turn turn_of(int tenths) {
  Turn t;
  switch (tenths) {
    case 0:
      break;
    case 900:
      t.ic = 0, t.is = 1;
      break;
    case 1800:
      t.ic = -1;
      break;
    case 2700:
      t.ic = 0, t.is = -1;
      break;
    default: {
      t.square = false;
      const double a = tenths * 3.14159265358979323846 / 1800.0;
      t.c = std::cos(a);
      t.s = std::sin(a);
      return t;
    }
  }
  t.c = t.ic;
  t.s = t.is;
  return t;
}

}  // namespace plat
