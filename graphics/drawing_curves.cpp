// Curves: arc, ellipse and circle drawn with the PenCache's pen (solid, in the line
// state's thickness) into the page DC and then the window DC, in the boxes and with
// the ends of the profile in force; where a ray meets an ellipse (ellipsepoint); and
// the last arc's coordinates (getarccoords).
#include <climits>
#include <cmath>

#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

namespace bgi {

namespace {

// Truncation toward zero of a double that may lie outside the int range.
long long cut(double v) { return static_cast<long long>(v); }

}  // namespace

PointOffset ellipsepoint(int angle, double a, double b) {
  if (a == 0 || b == 0) return {0, 0};
  const double theta = angle * degrees;
  const double c = std::cos(theta), s = std::sin(theta);
  double dx, dy;
  if (std::fabs(c) > std::fabs(s)) {
    const double t = s / c;
    const double r = std::sqrt(a * a * b * b / (a * a * t * t + b * b));
    dx = c >= 0 ? r : -r;
    dy = s >= 0 ? -r * std::fabs(t) : r * std::fabs(t);
  } else {
    const double u = c / s;
    const double r = std::sqrt(a * a * b * b / (b * b * u * u + a * a));
    dx = c >= 0 ? r * std::fabs(u) : -r * std::fabs(u);
    dy = s >= 0 ? -r : r;
  }
  return {cut(dx), cut(dy)};
}

plat::WideRect curvebox(long long cx, long long cy, long long rx, long long ry) {
  if (!classicscreen()) return plat::WideRect{cx - rx, cy - ry, cx + rx, cy + ry};
  const long long grow = lib.drawing.thickness > 1 ? lib.drawing.thickness / 2 : 0;
  rx = (rx < 0 ? -rx : rx) + grow;
  ry = (ry < 0 ? -ry : ry) + grow;
  return plat::WideRect{cx - rx, cy - ry, cx + rx + 1, cy + ry + 1};
}

Sweep sweepof(int stangle, int endangle) {
  const long long d = static_cast<long long>(endangle) - stangle;
  if (d == 0) return Sweep::none;
  if (d >= 360 || d <= -360) return Sweep::whole;
  const long long turn = d < 0 ? d + 360 : d;  // counter-clockwise, 1..359
  return turn < 180 ? Sweep::short_part : Sweep::long_part;
}

Sweep sweepto(Sweep sweep, plat::WidePoint start, plat::WidePoint end) {
  if (start.x != end.x || start.y != end.y) return sweep;
  if (sweep == Sweep::short_part) return Sweep::none;
  if (sweep == Sweep::long_part) return Sweep::whole;
  return sweep;
}

bool drawpoint(plat::Dc* dc, plat::WidePoint p) {
  if (p.x < INT_MIN || p.x > INT_MAX || p.y < INT_MIN || p.y > INT_MAX) return false;
  const plat::Point at{static_cast<int>(p.x), static_cast<int>(p.y)};
  const plat::Point points[] = {at, stepbeyond(at)};
  return plat::polyline(dc, points, 2);
}

void recordarc(int x, int y, long long xstart, long long ystart, long long xend, long long yend) {
  // Points of figures far beyond the page keep their low 32 bits, as an int does.
  lib.drawing.arccoords = ArcCoords{x,
                                    y,
                                    static_cast<int>(xstart),
                                    static_cast<int>(ystart),
                                    static_cast<int>(xend),
                                    static_cast<int>(yend)};
}

namespace {

// The arc of the curve in `box` from `start` to `end`, into both DCs. In this library's
// own window the ends are points the rays go through, and equal rays give the whole
// outline. On the classic screen they are pixels of the arc, joined to the outline: a
// whole turn gives the whole outline with its start joined, none its start pixel alone.
void drawarc(const plat::WideRect& box, plat::WidePoint start, plat::WidePoint end, Sweep sweep) {
  if (!classicscreen()) {
    drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, end); });
    return;
  }
  sweep = sweepto(sweep, start, end);
  if (sweep == Sweep::none) {
    drawboth([&](plat::Dc* dc) { drawpoint(dc, start); });
    return;
  }
  if (sweep == Sweep::whole) end = start;
  drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, end, plat::ArcEnds::pixels); });
}

}  // namespace

}  // namespace bgi

using namespace bgi;

void arc(int x, int y, int stangle, int endangle, int radius) {
  if (!selectcurvepen(drawcolorkey())) return;
  const double a1 = stangle * degrees, a2 = endangle * degrees;
  const double r = radius;
  const plat::WidePoint start{x + cut(r * std::cos(a1)), y - cut(r * std::sin(a1))};
  const plat::WidePoint end{x + cut(r * std::cos(a2)), y - cut(r * std::sin(a2))};
  drawarc(curvebox(x, y, radius, radius), start, end, sweepof(stangle, endangle));
  recordarc(x, y, start.x, start.y, end.x, end.y);
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  const PointOffset s = ellipsepoint(stangle, xradius, yradius);
  const PointOffset e = ellipsepoint(endangle, xradius, yradius);
  const long long cx = x, cy = y;
  const plat::WidePoint start{cx + s.dx, cy + s.dy}, end{cx + e.dx, cy + e.dy};
  if (!selectcurvepen(drawcolorkey())) return;
  drawarc(curvebox(x, y, xradius, yradius), start, end, sweepof(stangle, endangle));
  recordarc(x, y, start.x, start.y, end.x, end.y);
}

void circle(int x, int y, int radius) {
  if (!selectcurvepen(drawcolorkey())) return;
  const long long cx = x, cy = y, r = radius;
  // Equal ends: the whole outline.
  const plat::WidePoint start{cx + (r < 0 && classicscreen() ? -r : r), cy};
  drawarc(curvebox(x, y, radius, radius), start, start, Sweep::whole);
}

void getarccoords(struct arccoordstype* arccoords) {
  if (arccoords == nullptr) return;
  const ArcCoords& a = lib.drawing.arccoords;
  *arccoords = arccoordstype{a.x, a.y, a.xstart, a.ystart, a.xend, a.yend};
}
