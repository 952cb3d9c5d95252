// The play loop on a board laid out by the test: which clicks slide which tile, the
// move count, and the keys that end the loop.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board.h"
#include "game.h"
#include "graphics.h"
#include "harness.h"

namespace {

using namespace slidertest;
using slider::BLANK;
using slider::board;

struct Cell {
  int column, row;
  bool operator==(const Cell&) const = default;
};

// The solved picture with the empty place swapped into `blank`.
void layout(Cell blank) {
  slider::resetboard();
  const int tile = board[blank.column][blank.row];
  slider::placetile(4, 4, tile);
  slider::placetile(blank.column, blank.row, BLANK);
}

Cells boardcells() {
  Cells cells;
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 4; ++r) cells[c - 1][r - 1] = board[c][r];
  return cells;
}

class SliderPlay : public ::testing::Test {
 protected:
  // Runs one play loop on the board laid out with the empty place at `blank`; the
  // script's input comes after 50 ms, then 150 ms later a snapshot and the quit key.
  void play(Cell blank, const std::string& input, bool inputbeforeloop = false) {
    const std::string script = (inputbeforeloop ? "" : "wait 50\n") + input + "\nwait 150\nsnap " +
                               snapshot() + "\nkey q\nwait 1000\n";
    openwindow(dir_, script);
    layout(blank);
    before_ = boardcells();
    if (inputbeforeloop) delay(100);  // the click is dispatched while no play loop runs
    game_.moves = 99;                 // left from an earlier level
    slider::playloop(game_);
  }

  std::string snapshot() const { return dir_.file("board.ppm"); }

  // The board after the loop, and what the screen showed before the quit key.
  void expect_board_shown() {
    const auto shot = support::read_ppm(snapshot());
    ASSERT_TRUE(shot);
    const Cells seen = recognise(*shot);
    EXPECT_EQ(seen, boardcells()) << "the screen shows\n" << describe(seen);
  }

  TempDir dir_;
  slider::Game game_;
  Cells before_{};
};

struct ClickCase {
  const char* name;
  Cell blank;
  const char* input;          // script lines
  std::optional<Cell> moved;  // the tile that slides into the empty place, if any
  bool beforeloop = false;    // the click completes before the play loop starts
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class SliderClick : public SliderPlay, public ::testing::WithParamInterface<ClickCase> {};

// Cell (c, r) covers x 140 + 80c .. 219 + 80c and y 80r .. 80r + 79.
const ClickCase clickcases[] = {
    {"TileRightOfTheBlank", {2, 3}, "click 420 280", Cell{3, 3}},
    {"TileLeftOfTheBlank", {2, 3}, "click 260 280", Cell{1, 3}},
    {"TileAboveTheBlank", {2, 3}, "click 340 200", Cell{2, 2}},
    {"TileBelowTheBlank", {2, 3}, "click 340 360", Cell{2, 4}},
    {"DiagonalTile", {2, 3}, "click 420 200", std::nullopt},
    {"TileTwoCellsAway", {2, 3}, "click 500 280", std::nullopt},
    {"TheBlankItself", {2, 3}, "click 340 280", std::nullopt},
    {"X220IsColumn1", {2, 2}, "click 220 200", Cell{1, 2}},
    {"X219IsLeftOfTheBoard", {2, 2}, "click 219 200", std::nullopt},
    {"X539IsColumn4", {3, 2}, "click 539 200", Cell{4, 2}},
    {"X540IsRightOfTheBoard", {3, 2}, "click 540 200", std::nullopt},
    {"Y80IsRow1", {2, 2}, "click 340 80", Cell{2, 1}},
    {"Y79IsAboveTheBoard", {2, 2}, "click 340 79", std::nullopt},
    {"Y399IsRow4", {2, 3}, "click 340 399", Cell{2, 4}},
    {"Y400IsBelowTheBoard", {2, 3}, "click 340 400", std::nullopt},
    {"FarLeftOfTheBoard", {1, 3}, "click 30 280", std::nullopt},
    {"RightButton", {2, 3}, "click 420 280 right", Cell{3, 3}},
    {"TheReleaseCellDecides", {2, 3}, "press 500 120\nrelease 420 280", Cell{3, 3}},
    {"NotThePressCell", {2, 3}, "press 420 280\nrelease 500 120", std::nullopt},
    {"ReleasedOutsideTheWindow", {2, 3}, "press 420 280\nrelease 700 280", std::nullopt},
    {"ClickedWhileNoPlayLoopRan", {2, 3}, "click 420 280", Cell{3, 3}, true},
};

TEST_P(SliderClick, SlidesOnlyATileBesideTheBlank) {
  const ClickCase& c = GetParam();
  play(c.blank, c.input, c.beforeloop);
  Cells expected = before_;
  if (c.moved) {
    expected[c.blank.column - 1][c.blank.row - 1] = before_[c.moved->column - 1][c.moved->row - 1];
    expected[c.moved->column - 1][c.moved->row - 1] = BLANK;
  }
  EXPECT_EQ(boardcells(), expected) << describe(boardcells());
  EXPECT_EQ(game_.moves, c.moved ? 1 : 0);
  expect_board_shown();
}

INSTANTIATE_TEST_SUITE_P(Table, SliderClick, ::testing::ValuesIn(clickcases),
                         [](const auto& info) { return std::string(info.param.name); });

// One click per pass: the empty place, a diagonal tile, a tile beside it, a place off
// the board, and the tile just moved, back again. Two of them are moves.
TEST_F(SliderPlay, OnlyMovesCount) {
  play({2, 3},
       "click 340 280\nwait 150\nclick 420 200\nwait 150\nclick 420 280\nwait 150\n"
       "click 100 100\nwait 150\nclick 340 280");
  EXPECT_EQ(game_.moves, 2);
  EXPECT_EQ(boardcells(), before_);
  EXPECT_FALSE(game_.solved);
  expect_board_shown();
}

class SliderQuitKey : public SliderPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(SliderQuitKey, EndsTheLoopWithTheGoodByeScreen) {
  const std::string script = std::string("wait 50\nkey ") + GetParam() + "\nwait 1000\n";
  openwindow(dir_, script);
  layout({2, 3});
  slider::playloop(game_);
  EXPECT_TRUE(game_.quit);
  EXPECT_FALSE(game_.solved);
  EXPECT_EQ(against_reference(page(), areas::goodbye, "goodbye"), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderQuitKey, ::testing::Values("Esc", "Q", "q"));

// Any other key is read and ignored: the board stays on the screen until q.
TEST_F(SliderPlay, OtherKeysAreIgnored) {
  play({2, 3}, "text ynx N\nkey Enter\nwait 600\nclick 420 280");
  EXPECT_EQ(game_.moves, 1) << "the click after the other keys was not played";
  expect_board_shown();
}

}  // namespace
