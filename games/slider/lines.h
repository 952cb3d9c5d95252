// The open outlines of the pictures: a point type and the drawing of a run of points as
// one line per consecutive pair.
#pragma once

#include <initializer_list>

namespace slider {

struct Point {
  int x, y;
};

// One line per consecutive pair of points, in order, each point moved by `origin`.
void lines(std::initializer_list<Point> points, Point origin = {0, 0});

}  // namespace slider
