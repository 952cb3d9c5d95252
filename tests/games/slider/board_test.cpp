// The board: the solved layout inside its ring of border cells, the solved test, and
// what placetile stores and draws.
#include "board.h"

#include <gtest/gtest.h>

#include "graphics.h"
#include "harness.h"

namespace {

using namespace slidertest;
using slider::BLANK;
using slider::board;
using slider::BORDER;

class SliderBoard : public ::testing::Test {
 protected:
  void SetUp() override { openwindow(dir_, ""); }
  TempDir dir_;
};

TEST_F(SliderBoard, ResetLaysOutTheSolvedPictureInsideARingOfBorderCells) {
  slider::resetboard();
  int bordercells = 0;
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 6; ++row) {
      SCOPED_TRACE(testing::Message() << "cell (" << column << ", " << row << ")");
      const bool playing = column >= 1 && column <= 4 && row >= 1 && row <= 4;
      if (playing) {
        EXPECT_EQ(board[column][row], (4 * (row - 1) + column) % 16);
      } else {
        EXPECT_EQ(board[column][row], BORDER);
        ++bordercells;
      }
    }
  EXPECT_EQ(bordercells, 20);
  EXPECT_EQ(board[4][4], BLANK);
  EXPECT_EQ(&board[1][2] - &board[0][0], 1 * 6 + 2) << "cell (c, r) is element c * 6 + r";
  EXPECT_TRUE(slider::issolved());

  // The screen shows the same: each cell its picture, the empty place at (4, 4).
  const Cells expected{{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 0}}};
  const Cells seen = recognise(page());
  EXPECT_EQ(seen, expected) << describe(seen);
}

// One tile, or the empty place, away from its home cell: swapped with the next cell
// of its row.
TEST_F(SliderBoard, AnyCellAwayFromHomeMeansNotSolved) {
  slider::resetboard();
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) {
      SCOPED_TRACE(testing::Message() << "cell (" << column << ", " << row << ")");
      const int other = column < 4 ? column + 1 : column - 1;
      std::swap(board[column][row], board[other][row]);
      EXPECT_FALSE(slider::issolved());
      std::swap(board[column][row], board[other][row]);
      EXPECT_TRUE(slider::issolved());
    }
  board[4][4] = 16;  // the value resetboard stores there before it puts the empty place
  EXPECT_FALSE(slider::issolved());
}

// A value with no picture (BORDER, or anything outside 0 to 15) is stored and framed
// only: what lay in the cell stays. Cell (4, 4) is the square x 460..540, y 320..400.
TEST_F(SliderBoard, AValueWithoutAPictureIsStoredAndDrawsOnlyTheFrame) {
  for (const int value : {BORDER, 17, -1}) {
    SCOPED_TRACE(testing::Message() << "value " << value);
    setfillstyle(SOLID_FILL, CYAN);
    bar(450, 310, 560, 420);
    slider::placetile(4, 4, value);
    EXPECT_EQ(board[4][4], value);
    const Image shown = page();
    int wrong = 0;
    for (int y = 310; y < 420; ++y)
      for (int x = 450; x < 560; ++x) {
        const bool frame = ((x == 460 || x == 540) && y >= 320 && y <= 400) ||
                           ((y == 320 || y == 400) && x >= 460 && x <= 540);
        if (shown.at(x, y) != (frame ? 0xFFFFFFu : 0x00FFFFu) && wrong++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(SliderBoard, CellsLieOnTheirSquaresOfTheScreen) {
  EXPECT_EQ(slider::cellx(1), 220);
  EXPECT_EQ(slider::celly(1), 80);
  EXPECT_EQ(slider::cellx(4), 460);
  EXPECT_EQ(slider::celly(4), 320);
  // Drawing a cell touches its square and frame, nothing around it.
  setfillstyle(SOLID_FILL, CYAN);
  bar(0, 0, 640, 480);
  slider::placetile(1, 1, 7);
  const Image shown = page();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 220 && x <= 300 && y >= 80 && y <= 160;
      if (!inside && shown.at(x, y) != 0x00FFFFu) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") drawn";
        return;
      }
    }
}

}  // namespace
