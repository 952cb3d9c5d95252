// The moon and the star field.
#include "sky.h"

#include "graphics.h"

namespace blaster {
namespace {

struct Star {
  int x, y;
};

// In drawing order. (832, 150) lies right of the 800-pixel window: it shows only in a
// wider window.
constexpr Star STARS[] = {
    {160, 320}, {60, 320},  {60, 20},   {60, 30},   {6, 32},    {459, 320}, {354, 320}, {567, 78},
    {234, 546}, {333, 320}, {333, 555}, {333, 500}, {376, 265}, {376, 250}, {660, 200}, {560, 150},
    {500, 100}, {832, 150}, {453, 200}, {342, 255}, {123, 390}, {729, 345}, {347, 212}, {768, 30},
    {123, 40},  {678, 123}, {34, 423},  {345, 325}, {790, 546}, {645, 320}, {684, 234}, {790, 400},
};

}  // namespace

void drawsky() {
  setcolor(39);
  setfillstyle(SOLID_FILL, 15);
  fillellipse(75, 75, 20, 20);
  // A black disc over the white one leaves a crescent; fill colour 64 is colour 0.
  setcolor(0);
  setfillstyle(SOLID_FILL, 64);
  fillellipse(65, 75, 10, 20);
  for (const Star& s : STARS) putpixel(s.x, s.y, 15);
}

}  // namespace blaster
