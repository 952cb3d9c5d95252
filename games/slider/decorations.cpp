// The miniature of the solved picture beside the board, and the hatched frame of the
// end screens.
#include "decorations.h"

#include "graphics.h"
#include "lines.h"

namespace slider {

namespace {

// An eight-armed sparkle: its vertical and horizontal lines, then four short arms
// from the centre outwards.
struct Sparkle {
  Point top, bottom, left, right, centre;
  Point arms[4];
};

// clang-format off
constexpr Sparkle sparkles[] = {
    {{50, 315},  {50, 355},  {40, 330},  {60, 330},  {50, 330},
     {{45, 325},  {55, 325},  {45, 335},  {55, 335}}},
    {{160, 310}, {160, 340}, {150, 320}, {170, 320}, {160, 320},
     {{165, 315}, {155, 315}, {155, 325}, {165, 325}}},
    {{40, 385},  {40, 415},  {30, 400},  {50, 400},  {40, 400},
     {{35, 395},  {45, 395},  {45, 405},  {35, 405}}},
    {{160, 385}, {160, 420}, {150, 400}, {170, 400}, {160, 400},
     {{155, 395}, {165, 395}, {155, 405}, {165, 405}}},
};
// clang-format on

struct Band {
  int colour;
  int left, top, right, bottom;
};

// The bottom bar, drawn last, covers the lowest pixels of the two side bars.
constexpr Band bands[] = {
    {RED, 10, 10, 630, 20},
    {GREEN, 10, 20, 20, 470},
    {GREEN, 620, 20, 630, 470},
    {RED, 10, 465, 630, 475},
};

}  // namespace

void drawminiature() {
  setcolor(WHITE);
  rectangle(20, 300, 180, 440);
  // Two S-shaped curls.
  arc(40, 384, 90, 270, 7);
  arc(40, 370, 270, 90, 7);
  arc(158, 382, 270, 90, 7);
  arc(159, 369, 90, 270, 7);

  setcolor(YELLOW);  // the star
  lines({{100, 310},
         {90, 320},
         {80, 320},
         {90, 330},
         {90, 340},
         {100, 335},
         {110, 340},
         {110, 330},
         {120, 320},
         {110, 320},
         {100, 310}});

  setcolor(GREEN);  // the tree
  lines({{100, 340},
         {80, 360},
         {90, 360},
         {70, 380},
         {80, 380},
         {60, 400},
         {70, 400},
         {50, 420},
         {150, 420},
         {130, 400},
         {140, 400},
         {120, 380},
         {130, 380},
         {110, 360},
         {120, 360},
         {100, 340}});

  setcolor(BROWN);  // the trunk
  lines({{90, 420}, {90, 430}, {110, 430}, {110, 420}});

  setcolor(YELLOW);
  for (const Sparkle& s : sparkles) {
    line(s.top.x, s.top.y, s.bottom.x, s.bottom.y);
    line(s.left.x, s.left.y, s.right.x, s.right.y);
    for (const Point& arm : s.arms) line(s.centre.x, s.centre.y, arm.x, arm.y);
  }

  setcolor(53);  // the gift box
  lines({{50, 430}, {70, 430}, {70, 437}, {50, 437}, {50, 430}});
}

void drawborder() {
  for (const Band& b : bands) {
    setcolor(b.colour);
    rectangle(b.left, b.top, b.right, b.bottom);
    setfillstyle(SLASH_FILL, b.colour);
    bar(b.left, b.top, b.right, b.bottom);
  }
}

}  // namespace slider
