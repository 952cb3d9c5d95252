// Scrambling: a random walk of the empty place over the board, at the opening (until a
// key) and at the start of every level (a fixed number of draws).
#include "board.h"
#include "decorations.h"
#include "game.h"
#include "graphics.h"
#include "random.h"
#include "screens.h"

namespace slider {

void scramblestep(Game& game) {
  const int c = game.blankcolumn, r = game.blankrow;
  int sourcecolumn = c, sourcerow = r;
  switch (randomdraw() % 4) {
    case 0:  // the cell to the right
      ++sourcecolumn;
      break;
    case 1:  // below
      ++sourcerow;
      break;
    case 2:  // above
      --sourcerow;
      break;
    default:  // to the left
      --sourcecolumn;
      break;
  }
  const int value = board[sourcecolumn][sourcerow];
  if (value < 1 || value > 15) return;  // the border: no move, no pause
  placetile(c, r, value);
  placetile(sourcecolumn, sourcerow, BLANK);
  game.blankcolumn = sourcecolumn;
  game.blankrow = sourcerow;
  delay(50);
}

void openingscramble(Game& game) {
  if (!kbhit()) {
    do {
      scramblestep(game);
      scrambletext();
    } while (!kbhit());
  }
  getch();
}

void levelstart(Game& game) {
  cleardevice();
  resetboard();
  game.blankcolumn = 4;
  game.blankrow = 4;
  instructions();
  drawminiature();
  for (int draw = 0; draw < game.scramblecount; ++draw) scramblestep(game);
}

}  // namespace slider
