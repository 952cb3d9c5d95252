// The title screen: a tree outline drawn line by line, baubles popping on, the title
// texts, then corner squares that blink in a random pattern.
#include "decorations.h"
#include "graphics.h"
#include "random.h"

namespace slider {

namespace {

struct Stroke {
  int x1, y1, x2, y2;
  int pause;  // ms
};

// Each side is three segments, every one starting 5 pixels nearer the middle than the
// one above ended: the outline's small inward steps.
constexpr Stroke outline[] = {
    {290, 165, 273, 210, 50}, {278, 210, 256, 255, 60},  {261, 255, 239, 300, 40},
    {290, 165, 307, 210, 90}, {302, 210, 324, 255, 100}, {319, 255, 341, 300, 20},
    {239, 300, 341, 300, 35},
};

struct Bauble {
  int colour, x, y;
  int pause;
};

constexpr Bauble baubles[] = {
    {1, 273, 210, 70},  {52, 256, 255, 120}, {44, 239, 300, 115},
    {42, 307, 210, 15}, {4, 324, 255, 10},   {14, 341, 300, 65},
};

constexpr int BLINKPASSES = 11;

// The top-left and bottom-right corners in one style, then the other two in another.
void blinkcorners(int colour1, int pattern1, int colour2, int pattern2) {
  setcolor(colour1);
  setfillstyle(pattern1, colour1);
  bar(0, 0, 60, 60);
  bar(580, 420, 640, 480);
  delay(30);
  setcolor(colour2);
  setfillstyle(pattern2, colour2);
  bar(580, 0, 640, 60);
  bar(0, 420, 60, 480);
  delay(30);
}

}  // namespace

void drawtitle() {
  setcolor(GREEN);
  for (const Stroke& s : outline) {
    line(s.x1, s.y1, s.x2, s.y2);
    delay(s.pause);
  }

  for (const Bauble& b : baubles) {
    setcolor(b.colour);
    setfillstyle(SOLID_FILL, b.colour);
    fillellipse(b.x, b.y, 5, 5);
    delay(b.pause);
  }

  setcolor(WHITE);
  settextstyle(SCRIPT_FONT, HORIZ_DIR, 6);
  outtextxy(90, 60, "~ Welcome to ~");
  delay(55);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 5);  // still white
  outtextxy(180, 120, "Velloa's");
  delay(75);
  setcolor(GREEN);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
  outtextxy(120, 305, "Frostwick");
  delay(130);
  setcolor(RED);
  settextstyle(COMPLEX_FONT, HORIZ_DIR, 6);
  outtextxy(185, 365, "Puzzle!");
  delay(160);

  // Draws of 0 and 3 leave the corners as they are and take no time.
  for (int pass = 0; pass < BLINKPASSES; ++pass) {
    switch (randomdraw() % 4) {
      case 1:
        blinkcorners(RED, SOLID_FILL, GREEN, SLASH_FILL);
        break;
      case 2:
        blinkcorners(WHITE, SLASH_FILL, WHITE, SOLID_FILL);
        break;
      default:
        break;
    }
  }
}

}  // namespace slider
