// The play loop: one pass every 100 ms reads at most one key and one click, slides the
// clicked tile and tests whether the picture is whole.
#include "board.h"
#include "game.h"
#include "graphics.h"
#include "keys.h"
#include "screens.h"

namespace slider {

namespace {

bool isquitkey(int key) { return key == games::ESC || key == 'Q' || key == 'q'; }

// The playing cell under a click, if any: columns and rows 1 to 4.
bool cellat(int x, int y, int& column, int& row) {
  column = (x - BOARDX) / CELLSIZE;  // both divisions truncate toward zero
  row = (y - BOARDY) / CELLSIZE;
  return column >= 1 && column <= 4 && row >= 1 && row <= 4;
}

void move(Game& game, int column, int row, int tocolumn, int torow) {
  const int tile = board[column][row];
  placetile(column, row, BLANK);
  placetile(tocolumn, torow, tile);
  ++game.moves;
}

}  // namespace

void slidetile(Game& game, int column, int row) {
  // Each test looks at the board as the earlier ones left it; with one empty place on
  // the board at most one of them succeeds.
  if (board[column + 1][row] == BLANK) move(game, column, row, column + 1, row);
  if (board[column - 1][row] == BLANK) move(game, column, row, column - 1, row);
  if (board[column][row - 1] == BLANK) move(game, column, row, column, row - 1);
  if (board[column][row + 1] == BLANK) move(game, column, row, column, row + 1);
}

void playloop(Game& game) {
  game.moves = 0;
  game.quit = false;
  for (;;) {
    if (kbhit() && isquitkey(getch() & 0xFF)) game.quit = true;
    if (clickhit()) {
      int column = 0, row = 0;
      if (cellat(clickx(), clicky(), column, row)) slidetile(game, column, row);
    }
    delay(100);
    // A pass that completes the picture and reads a quit key ends as a solved level.
    game.solved = issolved();
    if (game.solved) {
      donebanner();
      delay(3000);
      levelcomplete(game.moves);
      return;
    }
    if (game.quit) {
      quitscreen();
      return;
    }
  }
}

}  // namespace slider
