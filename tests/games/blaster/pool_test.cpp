// The shot pool on its own: fire and remove sequences as tables of slot contents and
// `next`, including the wrap of `next` from 29 to 0 and removals when `next` is 0.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shotpool.h"

namespace {

using blaster::POOLSIZE;
using blaster::ShotPool;

// A pool as craft A's: shots start at 225, a removed slot is reset to 220.
ShotPool pool_a() {
  ShotPool p;
  p.reset(225, 220, 5.0);
  return p;
}

// Runs a sequence of operations, separated by spaces:
//   fN     fire at column N
//   FN     fire N shots, at columns 1, 2, ... N
//   rI     remove slot I
//   yI=V   slot I's shot has climbed or fallen to height V
void run(ShotPool& p, const std::string& ops) {
  std::istringstream in(ops);
  for (std::string op; in >> op;) {
    const char kind = op[0];
    const std::string arg = op.substr(1);
    if (kind == 'f') {
      p.fire(std::stod(arg));
    } else if (kind == 'F') {
      for (int i = 1; i <= std::stoi(arg); ++i) p.fire(i);
    } else if (kind == 'r') {
      p.remove(std::stoi(arg));
    } else if (kind == 'y') {
      const std::size_t eq = arg.find('=');
      p.y[std::stoi(arg.substr(0, eq))] = std::stod(arg.substr(eq + 1));
    } else {
      FAIL() << "unknown operation " << op;
    }
  }
}

// Slots 0 to 3 and 27 to 29 as column@height, then next.
std::string shown(const ShotPool& p) {
  std::ostringstream s;
  for (int i : {0, 1, 2, 3, 27, 28, 29}) {
    if (i == 27) s << "... ";
    s << p.x[i] << '@' << p.y[i] << ' ';
  }
  s << "next " << p.next;
  return s.str();
}

struct PoolCase {
  const char* name;
  const char* ops;
  const char* expected;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

const PoolCase pool_cases[] = {
    {"EmptyAtStart", "", "0@225 0@225 0@225 0@225 ... 0@225 0@225 0@225 next 0"},
    {"FireTakesNextSlot", "f10 f20 f30", "10@225 20@225 30@225 0@225 ... 0@225 0@225 0@225 next 3"},
    // The reset height is written into the slot and then covered by the shift.
    {"RemoveShiftsLaterSlotsDown", "f10 f20 f30 y0=100 y1=150 y2=200 r0",
     "20@150 30@200 0@225 0@225 ... 0@225 0@225 0@225 next 2"},
    {"RemoveInTheMiddle", "f10 f20 f30 y1=150 r1",
     "10@225 30@225 0@225 0@225 ... 0@225 0@225 0@225 next 2"},
    {"ThirtyShotsWrapNextToZero", "F30", "1@225 2@225 3@225 4@225 ... 28@225 29@225 30@225 next 0"},
    // The 31st shot replaces only the column of the shot in flight in slot 0: it
    // goes on from that shot's height.
    {"FireOntoAShotInFlight", "F30 y0=120 f99",
     "99@120 2@225 3@225 4@225 ... 28@225 29@225 30@225 next 1"},
    // Only the last slot keeps the reset height: nothing shifts into it. The fire of
    // the 30th shot wrapped next to 0, and the removal leaves it there.
    {"RemoveSlot29KeepsTheResetHeight", "F29 r28 f7 F1 r29",
     "1@225 2@225 3@225 4@225 ... 28@225 7@225 0@220 next 0"},
    {"AResetHeightMovesDownWithLaterRemovals", "F29 r28 f7 F1 r29 r0",
     "2@225 3@225 4@225 5@225 ... 7@225 0@220 0@220 next 0"},
    // Left to us: a removal when next is already 0 leaves it at 0, so the next fire
    // lands in slot 0.
    {"RemoveAtNextZeroOfAnEmptyPool", "r0", "0@225 0@225 0@225 0@225 ... 0@225 0@225 0@225 next 0"},
    {"FireAfterRemoveAtNextZero", "r0 f40",
     "40@225 0@225 0@225 0@225 ... 0@225 0@225 0@225 next 1"},
    {"RemoveAtNextZeroOfAFullPool", "F30 r0 r0",
     "3@225 4@225 5@225 6@225 ... 30@225 30@225 30@225 next 0"},
    {"FireAfterRemovesAtNextZeroOfAFullPool", "F30 r0 r0 f50",
     "50@225 4@225 5@225 6@225 ... 30@225 30@225 30@225 next 1"},
    // A shot counted twice while it was the last in flight: the second removal takes
    // an empty slot, with next already 0.
    {"TwoRemovalsOfTheLastShot", "f10 r0 r0 f20",
     "20@225 0@225 0@225 0@225 ... 0@225 0@225 0@225 next 1"},
    // Slots outside the pool are left alone.
    {"RemoveOutsideThePoolIsIgnored", "f10 r-1 r30",
     "10@225 0@225 0@225 0@225 ... 0@225 0@225 0@225 next 1"},
};

class BlasterPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(BlasterPool, SlotsAndNextAfterTheSequence) {
  ShotPool p = pool_a();
  run(p, GetParam().ops);
  EXPECT_EQ(shown(p), GetParam().expected);
  EXPECT_GE(p.next, 0);
  EXPECT_LT(p.next, POOLSIZE);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BlasterPool, ::testing::ValuesIn(pool_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// However fires and removals are mixed, next stays a slot of the pool.
TEST(BlasterPoolMixed, NextNeverLeavesThePool) {
  ShotPool p = pool_a();
  unsigned state = 12345;
  for (int step = 0; step < 20000; ++step) {
    state = state * 1103515245u + 12345u;
    if ((state >> 16) % 3 == 0)
      p.remove(static_cast<int>((state >> 8) % POOLSIZE));
    else
      p.fire(1 + (state >> 20) % 700);
    ASSERT_GE(p.next, 0) << "step " << step;
    ASSERT_LT(p.next, POOLSIZE) << "step " << step;
  }
}

}  // namespace
