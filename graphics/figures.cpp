// Figures: the line state's pens kept in the PenCache, and the outlines (drawpoly,
// line, rectangle, arc, ellipse), fills (bar, fillellipse) and pixels drawn with them
// into the page DC and then the window DC. Curves keep the thickness of the line
// state but draw solid.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "graphics.h"
#include "platform/draw.h"
#include "state.h"

namespace bgi {

// constinit: the empty cache with every node free is static data, built by no code.
constinit PenCache pencache;
plat::Pen* currentpen = nullptr;

namespace {

constexpr double degrees = 0.017453292519943295;  // radians per degree

// Truncation toward zero of a double that may lie outside the int range.
long long cut(double v) { return static_cast<long long>(v); }

}  // namespace

namespace {

// The pen of this colour key, the current thickness and this style and pattern: a
// solid pen for the solid pattern, a user-style pen for any other.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern) {
  const PenKey key{colorkey, thickness, style, pattern};
  const bool selected = selectcached(pencache, key, currentpen, [colorkey, pattern] {
    // The pen in the DCs stops being the PenCache's current one before another is made.
    currentpen = nullptr;
    const plat::Colour colour = keycolour(colorkey);
    if (pattern == 0xFFFF) return plat::create_pen(plat::Pen::Style::solid, thickness, colour);
    return plat::create_styled_pen(thickness, colour, static_cast<std::uint16_t>(pattern));
  });
  if (!selected) grapherror = grNoLoadMem;
  return selected;
}

}  // namespace

bool selectpen(std::int32_t colorkey) {
  return selectstyledpen(colorkey, linestyle, linestylepattern());
}

bool selectcurvepen(std::int32_t colorkey) { return selectstyledpen(colorkey, SOLID_LINE, 0xFFFF); }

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

}  // namespace bgi

using namespace bgi;

void drawpoly(int numpoints, const int* polypoints) {
  if (numpoints <= 0 || polypoints == nullptr) return;
  const unsigned pattern = linestylepattern();
  if (!selectstyledpen(drawcolorkey(), linestyle, pattern)) return;
  if (writemode == XOR_PUT || pattern != 0xFFFF) {
    drawstyledpoly(numpoints, polypoints);
    return;
  }
  // The points go to the platform in runs that share their joining point, so each
  // segment is drawn once and nothing is allocated; a line or a rectangle is one run.
  constexpr int run = 8;
  plat::Point points[run];
  int first = 0;
  do {
    const int count = numpoints - first < run ? numpoints - first : run;
    const int* pair = polypoints + 2 * static_cast<std::ptrdiff_t>(first);
    for (int i = 0; i < count; ++i) points[i] = plat::Point{pair[2 * i], pair[2 * i + 1]};
    drawboth([&](plat::Dc* dc) { plat::polyline(dc, points, count); });
    first += count - 1;
  } while (first < numpoints - 1);
}

void line(int x1, int y1, int x2, int y2) {
  const int points[] = {x1, y1, x2, y2};
  drawpoly(2, points);
}

void rectangle(int left, int top, int right, int bottom) {
  const int points[] = {left, top, right, top, right, bottom, left, bottom, left, top};
  drawpoly(5, points);
}

void bar(int left, int top, int right, int bottom) {
  const plat::Rect rect{left < right ? left : right, top < bottom ? top : bottom,
                        left < right ? right : left, top < bottom ? bottom : top};
  applyfillcolor();
  drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, rect, fillbrushes[fillpattern]); });
}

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

void fillellipse(int x, int y, int xradius, int yradius) {
  if (!selectcurvepen(drawcolorkey())) return;
  applyfillcolor();
  const long long cx = x, cy = y, rx = xradius, ry = yradius;
  const plat::WideRect box{cx - rx, cy - ry, cx + rx, cy + ry};
  drawboth([&](plat::Dc* dc) { plat::ellipse(dc, box); });
}

void putpixel(int x, int y, int color) {
  const plat::Colour colour = colourref(color);
  drawboth([&](plat::Dc* dc) { plat::set_pixel(dc, x, y, colour); });
}
