// The program flow: intro, games, prompt, credits.
#include "flow.h"

#include "graphics.h"
#include "yes_no.h"
#include "playloop.h"
#include "screens.h"
#include "shared.h"

namespace blaster {
namespace {

// The quit hint, and the text style that everything drawn after it keeps: the status
// texts, the warning and winning screens, the prompt and the credits.
void drawquithint() {
  cleardevice();
  setcolor(46);
  settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
  outtextxy(15, 15, "Press ESC or Q to Quit");
}

}  // namespace

void setupgame() {
  shotspeed = -5.0;
  firegap = 25;
  craftspeed = 2.0;
  gameover = false;
  enemyshotspeed = 5.0;
}

bool playagain() { return games::askyesno(); }

int runprogram() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 800, 600);
  showintro();
  getch();
  for (;;) {
    drawquithint();
    setupgame();
    do {
      playloop(level);
      delay(50);
    } while (!gameover);
    // Over whatever the last frame or the winning screen left on the window.
    setcolor(14);
    outtextxy(25, 425, "Game Over. Play again? (Y/N)");
    if (!playagain()) break;
    level = 1;
    score = 0;
    hits = 0;
  }
  showcredits();
  getch();
  return 0;
}

}  // namespace blaster
