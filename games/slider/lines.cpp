// The open outlines of the pictures, drawn line by line.
#include "lines.h"

#include "graphics.h"

namespace slider {

void lines(std::initializer_list<Point> points, Point origin) {
  const Point* previous = nullptr;
  for (const Point& p : points) {
    if (previous != nullptr)
      line(origin.x + previous->x, origin.y + previous->y, origin.x + p.x, origin.y + p.y);
    previous = &p;
  }
}

}  // namespace slider
