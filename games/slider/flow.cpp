// The program's course: start-up, the title, the opening scramble, then levels, each
// ended by a screen and the question whether to go on.
#include <cstdlib>
#include <ctime>

#include "board.h"
#include "decorations.h"
#include "game.h"
#include "graphics.h"
#include "yes_no.h"

namespace slider {

namespace {

constexpr int MOREDRAWS = 7;  // added to the scramble after each solved level played on

}  // namespace

void title() {
  drawtitle();
  getch();
}

bool askplayon() { return games::askyesno(); }

int run() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  title();

  Game game;
  cleardevice();
  resetboard();
  // The opening scramble only entertains: the first level starts from the solved
  // picture again.
  openingscramble(game);
  game.scramblecount = 14;
  for (;;) {
    levelstart(game);
    playloop(game);
    if (!askplayon()) return 0;
    if (game.solved) game.scramblecount += MOREDRAWS;
  }
}

}  // namespace slider
