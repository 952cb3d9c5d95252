// The robot's way to a solution: the shortest sequence of clicks that makes the
// picture whole, found by iterative deepening on the sum of the tiles' distances from
// home. Fine for the scrambles of the first levels (at most 14 + 7k moves).
#pragma once

#include <optional>
#include <vector>

#include "sight.h"

namespace slidertest {

struct Click {
  int column, row;  // the playing cell to click
};

// The clicks, in order, that solve the board (empty when it is solved already);
// nothing when no solution of at most `limit` moves exists.
std::optional<std::vector<Click>> solve(const Cells& cells, int limit = 40);

// The board after clicking (column, row), when that tile lies beside the empty place.
Cells afterclick(Cells cells, Click click);

}  // namespace slidertest
