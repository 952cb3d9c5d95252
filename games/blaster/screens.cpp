// The story, instruction, warning, winning and credits screens.
#include "screens.h"

#include "graphics.h"
#include "sky.h"

namespace blaster {

void showintro() {
  setcolor(4);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(25, 150, "A foreign object destroyer (ZORV) has been spotted");
  outtextxy(300, 440, "Press any key...");
  getch();
  cleardevice();

  outtextxy(300, 275, "Destroy ZORV...");
  outtextxy(300, 440, "Press any key...");
  getch();
  cleardevice();

  setcolor(15);
  outtextxy(150, 75, "INSTRUCTIONS");
  outtextxy(150, 170, "-Control ship with mouse");
  outtextxy(150, 200, "--Left-Click to fire one round");
  outtextxy(150, 230, "-Hits on target will be scored");
  outtextxy(150, 260, "-Your ship can only take 9 hits");
  outtextxy(150, 290, "-Difficulty increases with levels reached");
  setcolor(4);
  outtextxy(150, 440, "Press any key...");
}

void showwarning() {
  cleardevice();
  drawsky();
  setcolor(4);
  outtextxy(300, 300, "...Prepare Yourself...");
  setcolor(46);
  outtextxy(475, 550, "Press any key...");
  getch();
  cleardevice();
}

void showwinning() {
  cleardevice();
  drawsky();
  setcolor(15);
  outtextxy(200, 50, "Congratulations--You Won!!");
  getch();
}

void showcredits() {
  cleardevice();
  drawsky();
  setcolor(4);
  outtextxy(180, 150, "Thanks for playing ZORV");
  // The label and the name share a line: the name from x 200, the label left of it.
  outtextxy(200, 250, "Vaskell");
  outtextxy(50, 250, "Project by: ");
  outtextxy(200, 275, "7 Dec 2005");
  outtextxy(200, 300, "ARVO 319");
  setcolor(15);
  outtextxy(300, 440, "Press any key to quit...");

  // An upright shape at x 600: a narrow ellipse at its foot, a tall ellipse over it
  // with an arc at each side, a small ellipse in its upper part, a dashed line above.
  setcolor(14);
  setfillstyle(INTERLEAVE_FILL, 53);
  fillellipse(600, 375, 7, 30);
  setcolor(55);
  setfillstyle(INTERLEAVE_FILL, 55);
  fillellipse(600, 300, 20, 80);
  arc(610, 335, 350, 90, 50);
  arc(590, 335, 100, 175, 50);
  setcolor(14);
  setfillstyle(SOLID_FILL, 4);
  fillellipse(600, 285, 7, 25);
  setcolor(15);
  line(600, 215, 600, 185);
  line(600, 155, 600, 125);
  line(600, 95, 600, 65);
  line(600, 35, 600, 5);
  // A disc at the lower left and a dashed line rising to the right from it.
  setcolor(1);
  setfillstyle(SLASH_FILL, 4);
  fillellipse(150, 500, 40, 40);
  setcolor(29);
  line(185, 465, 205, 425);
  line(220, 385, 240, 345);
}

}  // namespace blaster
