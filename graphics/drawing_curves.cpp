// Curves: arc, ellipse and circle drawn with the PenCache's pen (solid, in the line
// state's thickness) into the page DC and then the window DC; where a ray meets an
// ellipse (ellipsepoint); and the last arc's coordinates (getarccoords).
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

void recordarc(int x, int y, long long xstart, long long ystart, long long xend, long long yend) {
  // Points of figures far beyond the page keep their low 32 bits, as an int does.
  lib.drawing.arccoords = ArcCoords{x,
                                    y,
                                    static_cast<int>(xstart),
                                    static_cast<int>(ystart),
                                    static_cast<int>(xend),
                                    static_cast<int>(yend)};
}

}  // namespace bgi

using namespace bgi;

void arc(int x, int y, int stangle, int endangle, int radius) {
  if (!selectcurvepen(drawcolorkey())) return;
  const double a1 = stangle * degrees, a2 = endangle * degrees;
  const double r = radius;
  const plat::WidePoint start{x + cut(r * std::cos(a1)), y - cut(r * std::sin(a1))};
  const plat::WidePoint end{x + cut(r * std::cos(a2)), y - cut(r * std::sin(a2))};
  const long long cx = x, cy = y, rr = radius;
  const plat::WideRect box{cx - rr, cy - rr, cx + rr, cy + rr};
  drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, end); });
  recordarc(x, y, start.x, start.y, end.x, end.y);
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  const PointOffset s = ellipsepoint(stangle, xradius, yradius);
  const PointOffset e = ellipsepoint(endangle, xradius, yradius);
  const long long cx = x, cy = y, rx = xradius, ry = yradius;
  const plat::WidePoint start{cx + s.dx, cy + s.dy}, end{cx + e.dx, cy + e.dy};
  if (!selectcurvepen(drawcolorkey())) return;
  const plat::WideRect box{cx - rx, cy - ry, cx + rx, cy + ry};
  drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, end); });
  recordarc(x, y, start.x, start.y, end.x, end.y);
}

void circle(int x, int y, int radius) {
  if (!selectcurvepen(drawcolorkey())) return;
  const long long cx = x, cy = y, r = radius;
  const plat::WideRect box{cx - r, cy - r, cx + r, cy + r};
  // Equal rays: the whole outline.
  const plat::WidePoint start{cx + r, cy};
  drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, start); });
}

void getarccoords(struct arccoordstype* arccoords) {
  if (arccoords == nullptr) return;
  const ArcCoords& a = lib.drawing.arccoords;
  *arccoords = arccoordstype{a.x, a.y, a.xstart, a.ystart, a.xend, a.yend};
}
