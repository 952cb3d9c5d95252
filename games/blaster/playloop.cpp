// The frame loop of one game.
#include "playloop.h"

#include <cstdio>
#include <initializer_list>

#include "graphics.h"
#include "keys.h"
#include "screens.h"
#include "shared.h"
#include "sky.h"

namespace blaster {
namespace {

constexpr int WINNINGSCORE = 55;

}  // namespace

Game::Game(int startlevel) : currentlevel(startlevel), a(crafta()), b(craftb()), c(craftc()) {
  shots.reset(PLAYERSTART, PLAYERSTART, shotspeed);
  scoretext[0] = healthtext[0] = leveltext[0] = '\0';
}

bool Game::frame() {
  drawsky();
  delay(1);
  drawstatus();
  moveship(ship);
  if (lastphase) {
    craftstep(b, ship);
    craftstep(c, ship);
  } else {
    craftstep(a, ship);
  }
  if (presshit()) shots.fire(clickx());
  scanplayershots(shots, a, b, c);
  takekey();
  if (hits >= 9) {
    running = false;
    gameover = true;
  }
  runfiretimers();
  changelevel();
  if (score == WINNINGSCORE) {
    showwinning();
    gameover = true;
    return false;
  }
  return running;
}

// Each text is drawn over the last frame's at the same place; nothing is erased, so
// the end of a longer text stays beside a shorter one.
void Game::drawstatus() {
  std::snprintf(scoretext, sizeof scoretext, "Score: %d", score);
  setcolor(15);
  outtextxy(555, 38, scoretext);
  std::snprintf(healthtext, sizeof healthtext, "Health: %d", 9 - hits);
  setcolor(4);
  outtextxy(465, 15, healthtext);
  std::snprintf(leveltext, sizeof leveltext, "Level: %d", currentlevel);
  setcolor(1);
  outtextxy(648, 15, leveltext);
}

// At most one key a frame: the quit keys end the game, g makes craft A fire at its
// next step, c scores one; every other key is dropped.
void Game::takekey() {
  if (!kbhit()) return;
  switch (getch()) {
    case 'q':
    case 'Q':
    case games::ESC:
      running = false;
      gameover = true;
      break;
    case 'g':
      a.firenow = true;
      break;
    case 'c':
      ++score;
      break;
    default:
      break;
  }
}

// Craft A fires once its count has reached the gap; B and C only when it equals it.
void Game::runfiretimers() {
  if (a.firecount >= firegap) {
    a.firenow = true;
    a.firecount = 0;
  }
  for (Craft* craft : {&b, &c}) {
    if (craft->firecount == firegap) {
      craft->firenow = true;
      craft->firecount = 0;
    }
  }
}

// By the score as it stands at the end of the frame, each row only while the current
// level differs from its guard; every new step of craft A is to the right.
void Game::changelevel() {
  if (score == 10 && currentlevel != 2) {
    ++currentlevel;
    a.dx = 3.0;
    firegap = 15;
    a.shotcolour = 63;
    a.fillcolour = 48;
  } else if (score == 20 && currentlevel != 3) {
    ++currentlevel;
    a.dx = 3.65;
    firegap = 10;
    a.shotcolour = 2;
    a.fillcolour = 40;
  } else if (score == 30 && currentlevel != 4) {
    ++currentlevel;
    a.dx = 4.0;
    for (double& step : shots.speed) step = LATESHOTSPEED;
    firegap = 7;
    a.shotcolour = 46;
    a.fillcolour = 34;
  } else if (score == 40 && currentlevel != 5) {
    showwarning();
    ++currentlevel;
    --hits;
    lastphase = true;
  }
}

void playloop(int startlevel) {
  Game game(startlevel);
  while (game.frame()) {
  }
  if (kbhit()) getch();
}

}  // namespace blaster
