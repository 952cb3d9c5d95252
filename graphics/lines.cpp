// Lines and the state they draw with: the current position (moveto, moverel, lineto,
// linerel, getx, gety), circle, the line styles (setlinestyle, getlinesettings), the
// write mode (setwritemode) and the viewport (setviewport, getviewsettings,
// clearviewport), which is kept in both DCs as their origin and clip rectangle so
// that every figure, text and image operation is placed and clipped by it.
#include <cstdint>
#include <new>
#include <vector>

#include "graphics.h"
#include "platform/draw.h"
#include "state.h"

namespace bgi {

unsigned linepattern = 0xFFFF;
int writemode = COPY_PUT;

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

// Whether the DCs hold a viewport now (suspendviewport takes it out for a while).
bool viewportapplied = false;

void unplace(plat::Dc* dc) {
  plat::set_viewport_org(dc, 0, 0);
  plat::reset_clip(dc);
}

}  // namespace

unsigned linestylepattern() {
  switch (linestyle) {
    case DOTTED_LINE:
      return dottedpattern;
    case CENTER_LINE:
      return centerpattern;
    case DASHED_LINE:
      return dashedpattern;
    case USERBIT_LINE:
      return linepattern & 0xFFFF;
    default:
      return 0xFFFF;
  }
}

void drawstyledpoly(int numpoints, const int* polypoints) {
  // Up to a few points go on the stack; longer polylines need the points in one array.
  constexpr int few = 8;
  plat::Point local[few];
  std::vector<plat::Point> many;
  plat::Point* points = local;
  if (numpoints > few) {
    try {
      many.resize(static_cast<std::size_t>(numpoints));
    } catch (const std::bad_alloc&) {
      grapherror = grNoLoadMem;
      return;
    }
    points = many.data();
  }
  for (int i = 0; i < numpoints; ++i)
    points[i] = plat::Point{polypoints[2 * i], polypoints[2 * i + 1]};
  const bool xored = writemode == XOR_PUT;
  if (xored) applyboth([](plat::Dc* dc) { plat::set_rop2(dc, plat::Rop2::xor_pen); });
  drawboth([&](plat::Dc* dc) { plat::polyline(dc, points, numpoints); });
  if (xored) applyboth([](plat::Dc* dc) { plat::set_rop2(dc, plat::Rop2::copy_pen); });
}

void applyviewport(plat::Dc* dc) {
  if (dc == nullptr) return;
  if (!viewport.set) {
    unplace(dc);
    return;
  }
  plat::set_viewport_org(dc, viewport.left, viewport.top);
  plat::reset_clip(dc);
  if (viewport.clip) {
    const plat::Rect inside{0, 0, viewport.right - viewport.left + 1,
                            viewport.bottom - viewport.top + 1};
    plat::intersect_clip_rect(dc, inside);
  }
}

void suspendviewport() {
  if (!viewportapplied) return;
  applyboth(unplace);
  viewportapplied = false;
}

void resumeviewport() {
  if (viewportapplied || !viewport.set) return;
  applyboth(applyviewport);
  viewportapplied = true;
}

void linesdefaults() {
  linepattern = 0xFFFF;
  writemode = COPY_PUT;
  cpx = cpy = 0;
  // The DCs are touched only when a viewport was set.
  if (viewport.set) {
    viewport = Viewport{};
    if (viewportapplied) applyboth(unplace);
    viewportapplied = false;
  }
}

}  // namespace bgi

using namespace bgi;

// ---- the current position

void moveto(int x, int y) {
  cpx = x;
  cpy = y;
}

void moverel(int dx, int dy) { moveto(offset(cpx, dx), offset(cpy, dy)); }

int getx() { return cpx; }

int gety() { return cpy; }

void lineto(int x, int y) {
  // The pen first: a line that cannot be drawn for want of a pen does not move.
  if (!selectpen(colourkey(drawcolor))) return;
  line(cpx, cpy, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(offset(cpx, dx), offset(cpy, dy)); }

// ---- circle

void circle(int x, int y, int radius) {
  if (!selectcurvepen(drawcolorkey())) return;
  const long long cx = x, cy = y, r = radius;
  const plat::WideRect box{cx - r, cy - r, cx + r, cy + r};
  // Equal rays: the whole outline.
  const plat::WidePoint start{cx + r, cy};
  drawboth([&](plat::Dc* dc) { plat::arc(dc, box, start, start); });
}

// ---- line style and write mode

void setlinestyle(int style, unsigned upattern, int width) {
  if (style < SOLID_LINE || style > USERBIT_LINE || width < 1) {
    grapherror = grError;
    return;
  }
  linestyle = style;
  linepattern = upattern & 0xFFFF;
  thickness = width;
}

void getlinesettings(struct linesettingstype* lineinfo) {
  if (lineinfo == nullptr) return;
  lineinfo->linestyle = linestyle;
  lineinfo->upattern = linepattern;
  lineinfo->thickness = thickness;
}

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) writemode = mode;
}

// ---- the viewport

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (window == nullptr) {
    grapherror = grNoInitGraph;
    return;
  }
  if (left < 0 || top < 0 || left > right || top > bottom || right >= windowwidth ||
      bottom >= windowheight) {
    grapherror = grError;
    return;
  }
  viewport = Viewport{left, top, right, bottom, clip != 0, true};
  applyboth(applyviewport);
  viewportapplied = true;
  cpx = cpy = 0;
}

void getviewsettings(struct viewporttype* settings) {
  if (settings == nullptr) return;
  if (viewport.set) {
    *settings = viewporttype{viewport.left, viewport.top, viewport.right, viewport.bottom,
                             viewport.clip ? 1 : 0};
  } else {
    *settings = viewporttype{0, 0, windowwidth - 1, windowheight - 1, 1};
  }
}

void clearviewport() {
  cpx = cpy = 0;
  if (!viewport.set) {
    cleardevice();
    return;
  }
  const plat::Rect inside{0, 0, viewport.right - viewport.left + 1,
                          viewport.bottom - viewport.top + 1};
  drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, inside, backgroundbrush); });
}
