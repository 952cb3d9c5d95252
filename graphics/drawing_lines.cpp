// Lines and outlines: drawpoly, line and rectangle drawn with the PenCache's pen into
// the page DC and then the window DC; the line styles (setlinestyle, getlinesettings)
// and their patterns, the write mode (setwritemode), and the current position
// (moveto, moverel, lineto, linerel, getx, gety).
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

namespace bgi {

namespace {

// The patterns of the predefined styles, one bit per pixel along the line, bit 15
// first.
constexpr unsigned dottedpattern = 0xCCCC;
constexpr unsigned centerpattern = 0xFC78;
constexpr unsigned dashedpattern = 0xF8F8;

// Moves a coordinate by an offset, wrapping around the int range rather than
// overflowing.
int offset(int v, int d) {
  return static_cast<int>(static_cast<unsigned>(v) + static_cast<unsigned>(d));
}

}  // namespace

unsigned linestylepattern() {
  switch (lib.drawing.linestyle) {
    case DOTTED_LINE:
      return dottedpattern;
    case CENTER_LINE:
      return centerpattern;
    case DASHED_LINE:
      return dashedpattern;
    case USERBIT_LINE:
      return lib.drawing.linepattern & 0xFFFF;
    default:
      return 0xFFFF;
  }
}

void drawstyledpoly(int numpoints, const int* polypoints, bool lastpoint) {
  // Up to a few points go on the stack; longer polylines need the points in one array.
  constexpr int few = 8;
  const int count = lastpoint ? numpoints + 1 : numpoints;
  plat::Point local[few];
  std::vector<plat::Point> many;
  plat::Point* points = local;
  if (count > few) {
    try {
      many.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      lib.grapherror = grNoLoadMem;
      return;
    }
    points = many.data();
  }
  for (int i = 0; i < numpoints; ++i)
    points[i] = plat::Point{polypoints[2 * i], polypoints[2 * i + 1]};
  if (lastpoint) points[numpoints] = stepbeyond(points[numpoints - 1]);
  const bool xored = lib.drawing.writemode == XOR_PUT;
  if (xored) applyboth([](plat::Dc* dc) { plat::set_rop2(dc, plat::Rop2::xor_pen); });
  drawboth([&](plat::Dc* dc) { plat::polyline(dc, points, count); });
  if (xored) applyboth([](plat::Dc* dc) { plat::set_rop2(dc, plat::Rop2::copy_pen); });
}

}  // namespace bgi

using namespace bgi;

void drawpoly(int numpoints, const int* polypoints) {
  if (numpoints <= 0 || polypoints == nullptr) return;
  if (classicscreen()) {
    drawclassicpoly(numpoints, polypoints);
    return;
  }
  const unsigned pattern = linestylepattern();
  if (!selectstyledpen(drawcolorkey(), lib.drawing.linestyle, pattern)) return;
  if (lib.drawing.writemode == XOR_PUT || pattern != 0xFFFF) {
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

// ---- the current position

void moveto(int x, int y) {
  lib.drawing.cpx = x;
  lib.drawing.cpy = y;
}

void moverel(int dx, int dy) { moveto(offset(lib.drawing.cpx, dx), offset(lib.drawing.cpy, dy)); }

int getx() { return lib.drawing.cpx; }

int gety() { return lib.drawing.cpy; }

void lineto(int x, int y) {
  // The pen first: a line that cannot be drawn for want of a pen does not move.
  if (!selectpen(colourkey(lib.colour.drawcolor))) return;
  line(lib.drawing.cpx, lib.drawing.cpy, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(offset(lib.drawing.cpx, dx), offset(lib.drawing.cpy, dy)); }

// ---- line style and write mode

void setlinestyle(int style, unsigned upattern, int width) {
  if (style < SOLID_LINE || style > USERBIT_LINE || width < 1) {
    lib.grapherror = grError;
    return;
  }
  lib.drawing.linestyle = style;
  lib.drawing.linepattern = upattern & 0xFFFF;
  lib.drawing.thickness = width;
}

void getlinesettings(struct linesettingstype* lineinfo) {
  if (lineinfo == nullptr) return;
  lineinfo->linestyle = lib.drawing.linestyle;
  lineinfo->upattern = lib.drawing.linepattern;
  lineinfo->thickness = lib.drawing.thickness;
}

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) lib.drawing.writemode = mode;
}
