// A stroke font's glyphs at its size and turn: each byte's strokes as the points of
// the polylines that draw them, in device pixels from the glyph's origin (its pen
// position on the baseline), made once with the font.
#pragma once

#include <vector>

#include "platform/types.h"

namespace plat {

struct StrokeGlyphs {
  struct Run {
    int first = 0, count = 0;  // a stroke's points (at least one)
  };
  struct Shape {
    int first_run = 0, run_count = 0;
  };
  Shape shapes[256];
  std::vector<Run> runs;
  std::vector<Point> points;
};

}  // namespace plat
