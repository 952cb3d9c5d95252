// Shapes built of lines and arcs that share their end points, as classic programs draw
// them, flood-filled from inside: on the classic screen the fill stays inside every
// one. In this library's own window the same calls leave gaps where a line leaves out
// its last point or an arc stops short of the point getarccoords gives; each case
// records the area filled (RecordProperty, and a line on standard output) in the
// profile it runs in.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "classic_maps.h"
#include "graphics.h"
#include "headless_script.h"

namespace {

using bgi::Profile;

struct Shape {
  const char* name;
  void (*draw)();
  int seedx, seedy;              // a point inside
  bool (*inside)(int x, int y);  // where the inside may lie (the shape's lines included)
  // Opened as a classic program opens it, with DETECT and the profile's own initgraph
  // (three arguments or five), rather than 200 by 150.
  bool detect = false;
};

bool box(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }

const Shape shapes[] = {
    // A pennant: its top edge, and two sides drawn down to the point where they meet.
    {"Triangle",
     [] {
       line(20, 20, 180, 20);
       line(20, 20, 100, 140);
       line(180, 20, 100, 140);
     },
     100, 50, [](int x, int y) { return box(x, y, 20, 20, 180, 140); }},
    // Walls, and a roof of two lines drawn up from the walls' corners to its peak.
    {"House",
     [] {
       rectangle(40, 70, 160, 140);
       line(40, 70, 100, 20);
       line(160, 70, 100, 20);
     },
     100, 50, [](int x, int y) { return box(x, y, 40, 20, 160, 70); }},
    // A ship's sail: the mast, the boom and a curved edge, a quarter of an ellipse.
    {"Sail",
     [] {
       line(100, 10, 100, 110);
       line(100, 110, 170, 110);
       ellipse(100, 110, 0, 90, 70, 100);
     },
     120, 90, [](int x, int y) { return box(x, y, 100, 10, 170, 110); }},
    // A border round the screen and a row of waves laid out for 640 pixels: the sky
    // above them.
    {"WavesMeetingABorder",
     [] {
       rectangle(0, 0, getmaxx(), getmaxy());
       for (int x = 0; x < 640; x += 40) arc(x + 20, 300, 180, 360, 20);
     },
     300, 100, [](int, int y) { return y <= 320; }, true},
    // A slice of a pie chart: an arc and the two lines from its centre to its ends.
    {"SectorOfTwoLinesAndAnArc",
     [] {
       arc(100, 100, 30, 150, 60);
       arccoordstype a;
       getarccoords(&a);
       line(a.x, a.y, a.xstart, a.ystart);
       line(a.x, a.y, a.xend, a.yend);
     },
     100, 70,
     [](int x, int y) { return (x - 100) * (x - 100) + (y - 100) * (y - 100) <= 62 * 62; }},
};

class Closure : public ::testing::TestWithParam<classic_maps::InProfile<Shape>> {};

TEST_P(Closure, AFloodFillInsideStaysInsideOnTheClassicScreen) {
  const Shape& shape = *GetParam().row;
  const Profile profile = GetParam().profile;
  std::optional<support::HeadlessScript> script;
  if (shape.detect) {
    script.emplace("wait 100000\n", "1280x1024");
    classic_maps::open_as_program(profile);
  } else {
    classic_maps::open_window(profile, 200, 150);
  }
  const int width = getmaxx() + 1, height = getmaxy() + 1;
  setcolor(WHITE);
  shape.draw();
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(shape.seedx, shape.seedy, WHITE);
  const std::uint32_t yellow = classic_maps::pixel(shape.seedx, shape.seedy);
  int filled = 0, outside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (classic_maps::pixel(x, y) != yellow) continue;
      ++filled;
      if (!shape.inside(x, y)) ++outside;
    }
  RecordProperty("filled", filled);
  RecordProperty("outside", outside);
  std::printf("%s, %s: %d pixels filled, %d of them outside the shape\n", shape.name,
              classic_maps::name_of(profile), filled, outside);
  EXPECT_GT(filled, 0);
  if (profile == Profile::classic) {
    EXPECT_EQ(outside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Closure,
                         ::testing::ValuesIn(classic_maps::in_both_profiles(shapes)),
                         classic_maps::case_name<Shape>);

}  // namespace
