// The classic screen's lines: every line of line, lineto, linerel, rectangle, drawpoly
// (and the outlines built of them) drawn with both its end points, so that lines which
// share a vertex close whatever their directions; a thick line as parallel 1-pixel
// lines, one pixel apart across its major axis, each from end to end. The platform's
// polyline leaves out a segment's last point, so each line gets one more segment: a
// single step beyond its last point, which sets that point alone.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

namespace bgi {

namespace {

// A polyline closes on its first point: three points or more, the last the first, and
// not all of them one point. Its last point is its first, drawn already.
bool closes(int numpoints, const int* p) {
  const int last = 2 * (numpoints - 1);
  if (numpoints < 3 || p[last] != p[0] || p[last + 1] != p[1]) return false;
  for (int i = 1; i < numpoints - 1; ++i)
    if (p[2 * i] != p[0] || p[2 * i + 1] != p[1]) return true;
  return false;
}

// A solid polyline in copy mode, its last point drawn when `lastpoint`: the points go
// to the platform in runs of a few that share their joining point, so nothing is
// allocated.
void solidpoly(int numpoints, const int* p, bool lastpoint) {
  const int count = lastpoint ? numpoints + 1 : numpoints;
  const auto point = [&](int i) {
    return i < numpoints ? plat::Point{p[2 * i], p[2 * i + 1]}
                         : stepbeyond(plat::Point{p[2 * i - 2], p[2 * i - 1]});
  };
  constexpr int run = 8;
  plat::Point points[run];
  int first = 0;
  do {
    const int n = std::min(count - first, run);
    for (int i = 0; i < n; ++i) points[i] = point(first + i);
    drawboth([&](plat::Dc* dc) { plat::polyline(dc, points, n); });
    first += n - 1;
  } while (first < count - 1);
}

// One 1-pixel polyline with its last point (unless it closes) in the pen, pattern and
// write mode in force.
void thinpoly(int numpoints, const int* p, unsigned pattern) {
  const bool lastpoint = !closes(numpoints, p);
  if (pattern != 0xFFFF || lib.cur->drawing.writemode == XOR_PUT)
    drawstyledpoly(numpoints, p, lastpoint);
  else
    solidpoly(numpoints, p, lastpoint);
}

// The offsets across a thick line of `width` pixels: -(width - 1) / 2 .. width / 2,
// narrowed to those whose line can reach a bitmap of the largest side. The segment from
// `a` to `b` (at the viewport's `origin`) is taken where its major coordinate lies on
// such a bitmap; over that part its minor coordinate runs from `low` to `high` (a pixel
// more each way for the rounding of the line's steps), and only an offset that moves
// that run onto the bitmap draws anything: a line thick beyond any screen, across it
// from corner to corner, is the few thousand lines that reach it, not billions.
struct Offsets {
  long long first, last;
};
Offsets across(int width, const int* a, const int* b, int minor, const long long* origin) {
  const long long first = -static_cast<long long>(width - 1) / 2, last = width / 2;
  const int major = 1 - minor;
  long long a0 = a[major] + origin[major], a1 = a[minor] + origin[minor];
  long long b0 = b[major] + origin[major], b1 = b[minor] + origin[minor];
  if (a0 > b0) {
    std::swap(a0, b0);
    std::swap(a1, b1);
  }
  const long long from = std::max(a0, 0LL), to = std::min(b0, plat::largest_side - 1LL);
  if (from > to) return Offsets{1, 0};  // the segment passes beside the bitmap: none
  // The minor coordinate along the segment (in double: the products reach 2^64).
  const auto along = [&](long long at) {
    if (b0 == a0) return static_cast<double>(a1);  // a point
    return static_cast<double>(a1) + static_cast<double>(b1 - a1) * static_cast<double>(at - a0) /
                                         static_cast<double>(b0 - a0);
  };
  const double low = std::min(along(from), along(to)) - 1;
  const double high = std::max(along(from), along(to)) + 1;
  return Offsets{std::max(first, static_cast<long long>(std::floor(-high))),
                 std::min(last, static_cast<long long>(std::ceil(plat::largest_side - low)))};
}

// A coordinate moved by an offset, when it stays an int.
bool moved(int v, long long k, int& out) {
  const long long w = v + k;
  if (w < INT_MIN || w > INT_MAX) return false;
  out = static_cast<int>(w);
  return true;
}

// The segment from (ax, ay) to (bx, by) of a thick polyline: parallel lines, each with
// both ends.
void thicksegment(const int* a, const int* b, unsigned pattern) {
  const bool xmajor = std::llabs(static_cast<long long>(b[0]) - a[0]) >=
                      std::llabs(static_cast<long long>(b[1]) - a[1]);
  const int minor = xmajor ? 1 : 0;  // the coordinate the offsets move
  const Viewport& viewport = lib.cur->drawing.viewport;
  const long long origin[] = {viewport.left, viewport.top};
  const Offsets k = across(lib.cur->drawing.thickness, a, b, minor, origin);
  for (long long o = k.first; o <= k.last; ++o) {
    int line[] = {a[0], a[1], b[0], b[1]};
    if (!moved(a[minor], o, line[minor]) || !moved(b[minor], o, line[2 + minor])) continue;
    thinpoly(2, line, pattern);
  }
}

}  // namespace

plat::Point stepbeyond(plat::Point p) {
  return plat::Point{p.x == INT_MAX ? p.x - 1 : p.x + 1, p.y};
}

bool drawclassicpoly(int numpoints, const int* polypoints) {
  const unsigned pattern = linestylepattern();
  if (!selectstyledpen(drawcolorkey(), lib.cur->drawing.linestyle, pattern, 1)) return false;
  if (lib.cur->drawing.thickness <= 1) {
    thinpoly(numpoints, polypoints, pattern);
    return true;
  }
  const RepaintOnce once;  // however many lines the thickness makes
  if (numpoints == 1) {
    thicksegment(polypoints, polypoints, pattern);
    return true;
  }
  for (int i = 0; i + 1 < numpoints; ++i)
    thicksegment(polypoints + 2 * static_cast<std::ptrdiff_t>(i),
                 polypoints + 2 * static_cast<std::ptrdiff_t>(i + 1), pattern);
  return true;
}

}  // namespace bgi
