// The board's cells: storing a value and drawing it, the reset to the solved picture
// and the solved test.
#include "board.h"

#include "graphics.h"
#include "tiles.h"

namespace slider {

int board[BOARDSIZE][BOARDSIZE];

namespace {

void drawframe(int x, int y) {
  setcolor(WHITE);
  rectangle(x, y, x + CELLSIZE, y + CELLSIZE);
}

}  // namespace

void placetile(int column, int row, int value) {
  board[column][row] = value;
  const int x = cellx(column), y = celly(row);
  if (value >= 0 && value < TILEPICTURES) drawtile(value, x, y);
  drawframe(x, y);
}

void resetboard() {
  for (auto& column : board)
    for (int& cell : column) cell = BORDER;
  int counter = 1;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) placetile(column, row, counter++);
  // The last call stored BORDER at (4, 4) and drew only its frame: the empty place goes
  // there now, drawn as placetile would draw it.
  board[4][4] = BLANK;
  drawtile(BLANK, cellx(4), celly(4));
  drawframe(cellx(4), celly(4));
}

bool issolved() {
  bool solved = true;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column)
      if (board[column][row] != homevalue(column, row)) solved = false;
  return solved;
}

}  // namespace slider
