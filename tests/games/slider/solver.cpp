/*
 * Searches depth-first under a growing move bound for the clicks that solve a board, and predicts
 * the board after one click. solve turns the column-first cells into a row-first State, and run
 * then calls deepen once per bound. The recursion shares one board and path, changed in place.
 */
#include "solver.h"

#include <cstdlib>

namespace slidertest {

namespace {

// Cells as 16 values, index 4 * (row - 1) + (column - 1); value v's home is index v - 1,
// the empty place's index 15.
using State = std::array<int, 16>;

int home(int value) { return value == 0 ? 15 : value - 1; }

// Leaves out the empty place, so one move changes the sum by exactly 1 and the sum never exceeds
// the moves still needed.
int distance(const State& s) {
  int sum = 0;
  for (int i = 0; i < 16; ++i)
    if (s[i] != 0) sum += std::abs(i / 4 - home(s[i]) / 4) + std::abs(i % 4 - home(s[i]) % 4);
  return sum;
}

class Search {
 public:
  explicit Search(State s) : state_(s) {
    for (int i = 0; i < 16; ++i)
      if (state_[i] == 0) blank_ = i;
  }

  std::optional<std::vector<Click>> run(int limit) {
    for (int bound = distance(state_); bound <= limit; bound += 2) {  // parity: steps of 2
      path_.clear();
      if (deepen(0, bound, -1)) return path_;
    }
    return std::nullopt;
  }

 private:
  // On failure the board and path_ are as before the call, ready for the next bound; on success
  // the moves stay made.
  bool deepen(int depth, int bound, int from) {
    const int h = distance(state_);
    if (h == 0) return true;
    // With bound 12, distance 10 at depth 3 is cut: at least 13 moves.
    if (depth + h > bound) return false;
    constexpr int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& [dr, dc] : steps) {
      const int r = blank_ / 4 + dr, c = blank_ % 4 + dc;
      if (r < 0 || r > 3 || c < 0 || c > 3) continue;
      const int tile = r * 4 + c;
      if (tile == from) continue;  // never straight back
      const int blank = blank_;
      std::swap(state_[blank], state_[tile]);
      blank_ = tile;
      path_.push_back({c + 1, r + 1});
      if (deepen(depth + 1, bound, blank)) return true;
      path_.pop_back();
      blank_ = blank;
      std::swap(state_[blank], state_[tile]);
    }
    return false;
  }

  State state_;
  int blank_ = 15;
  std::vector<Click> path_;
};

}  // namespace

std::optional<std::vector<Click>> solve(const Cells& cells, int limit) {
  State s;
  // cells[2][1] goes to index 6, the home of value 7.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) s[r * 4 + c] = cells[c][r];
  return Search(s).run(limit);
}

Cells afterclick(Cells cells, Click click) {
  const int c = click.column - 1, r = click.row - 1;
  constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  // With no empty neighbour, the board comes back unchanged.
  for (const auto& [dc, dr] : steps) {
    const int bc = c + dc, br = r + dr;
    if (bc < 0 || bc > 3 || br < 0 || br > 3 || cells[bc][br] != 0) continue;
    cells[bc][br] = cells[c][r];
    cells[c][r] = 0;
    break;
  }
  return cells;
}

}  // namespace slidertest
