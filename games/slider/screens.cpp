// The texts of the game's screens, each in its font, size and colour.
#include "screens.h"

#include <cstdio>

#include "decorations.h"
#include "graphics.h"

namespace slider {

namespace {

struct Line {
  int y;
  const char* text;
};

// Rows are 20 pixels apart, 30 where a new paragraph starts (125 to 155, 155 to 185); the last, at
// 245, stays above the miniature's top edge at 300.
constexpr Line instructionlines[] = {
    {5, "Unscramble the puzzle"}, {25, "by clicking on the block"},
    {45, "you want to move."},    {65, "The object is to"},
    {85, "complete the puzzle"},  {105, "in the least amount"},
    {125, "of moves."},           {155, "Good luck!"},
    {185, "If you would like"},   {205, "to quit at any time"},
    {225, "press Q or hit"},      {245, "ESCAPE."},
};

}  // namespace

// Sets its colour on every call because the tiles drawn between calls change the drawing colour.
void scrambletext() {
  setcolor(RED);
  settextstyle(TRIPLEX_SCR_FONT, HORIZ_DIR, 4);
  outtextxy(5, 5, "Time to Scramble!!");
  outtextxy(5, 50, "Hit any key");
  outtextxy(5, 110, "to begin. . .");
}

void instructions() {
  setcolor(RED);
  settextstyle(TRIPLEX_SCR_FONT, HORIZ_DIR, 1);
  for (const Line& l : instructionlines) outtextxy(5, l.y, l.text);
}

// Clears nothing, so the finished picture stays visible during playloop's three-second pause; y
// 360 falls within row 4 of the board.
void donebanner() {
  setcolor(GREEN);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
  outtextxy(200, 360, "DONE!");
}

// Only draws the question; run() reads the answer through askplayon, and a yes raises
// scramblecount, from 14 to 21 after the first solved level.
void levelcomplete(int moves) {
  cleardevice();
  setcolor(GREEN);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  outtextxy(220, 105, "Congratulations!");
  outtextxy(220, 145, "You are finished!");
  setcolor(RED);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  // Any int fits the line's 80 characters; snprintf keeps it bounded all the same.
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "You completed the puzzle in %d moves.", moves);
  outtextxy(95, 195, buffer);
  setcolor(WHITE);
  outtextxy(25, 245, "Would you like to play against the next level?");
  outtextxy(130, 265, "Press Y for yes or N for no");
  drawborder();
}

// A yes here starts a level with an unchanged scramblecount, since game.solved is false when
// playloop calls this.
void quitscreen() {
  cleardevice();
  setcolor(GREEN);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  outtextxy(215, 105, "Thanks for Playing!");
  outtextxy(240, 145, "Good Bye!");
  setcolor(BLUE);
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 1);
  outtextxy(220, 345, "Press Y if you want to play again.");
  outtextxy(220, 385, "Press N if you want to quit.");
  drawborder();
}

}  // namespace slider
