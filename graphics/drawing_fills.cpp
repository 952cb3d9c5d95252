// Filled figures: bar and fillellipse, pieslice and sector, fillpoly and bar3d drawn
// into the page DC and then the window DC, outlined with the PenCache's pen and filled
// with the fill brush; floodfill in each of them; and the user fill pattern
// (setfillpattern, getfillpattern) with the fill settings as a program reads them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

namespace bgi {

namespace {

// The pie of the box from the start point's ray to the end point's, outlined with the
// drawing colour's pen and filled with the fill style, into both DCs. On the classic
// screen the ends are pixels of the pie, as for its arcs: a whole turn gives the whole
// ellipse with one radius, none the radius to its start pixel alone.
void drawpie(int x, int y, const plat::WideRect& box, plat::WidePoint start, plat::WidePoint end,
             Sweep sweep) {
  if (!selectpen(drawcolorkey())) return;
  applyfillcolor();
  recordarc(x, y, start.x, start.y, end.x, end.y);
  if (!classicscreen()) {
    drawboth([&](plat::Dc* dc) { plat::pie(dc, box, start, end); });
    return;
  }
  sweep = sweepto(sweep, start, end);
  if (sweep == Sweep::whole) end = start;
  if (sweep != Sweep::none) {
    drawboth([&](plat::Dc* dc) { plat::pie(dc, box, start, end, plat::ArcEnds::pixels); });
    return;
  }
  if (start.x < INT_MIN || start.x > INT_MAX || start.y < INT_MIN || start.y > INT_MAX) return;
  const plat::Point tip{static_cast<int>(start.x), static_cast<int>(start.y)};
  const plat::Point radius[] = {{x, y}, tip, stepbeyond(tip)};
  drawboth([&](plat::Dc* dc) { plat::polyline(dc, radius, 3); });
}

}  // namespace

}  // namespace bgi

using namespace bgi;

void bar(int left, int top, int right, int bottom) {
  plat::Rect rect{left < right ? left : right, top < bottom ? top : bottom,
                  left < right ? right : left, top < bottom ? bottom : top};
  // The classic screen's bar fills its right and bottom edges too (left..right by
  // top..bottom); a fill rectangle leaves them out.
  if (classicscreen()) {
    if (rect.right < INT_MAX) ++rect.right;
    if (rect.bottom < INT_MAX) ++rect.bottom;
  }
  applyfillcolor();
  drawboth([&](plat::Dc* dc) {
    plat::fill_rect(dc, rect, lib.colour.fillbrushes[lib.colour.fillpattern]);
  });
}

void fillellipse(int x, int y, int xradius, int yradius) {
  if (!selectcurvepen(drawcolorkey())) return;
  applyfillcolor();
  const plat::WideRect box = curvebox(x, y, xradius, yradius);
  drawboth([&](plat::Dc* dc) { plat::ellipse(dc, box); });
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
  // The end points as arc has them: the radius along each angle, cut toward zero.
  const double a1 = stangle * degrees, a2 = endangle * degrees;
  const double r = radius;
  const long long cx = x, cy = y, rr = radius;
  const plat::WidePoint start{cx + static_cast<long long>(r * std::cos(a1)),
                              cy - static_cast<long long>(r * std::sin(a1))};
  const plat::WidePoint end{cx + static_cast<long long>(r * std::cos(a2)),
                            cy - static_cast<long long>(r * std::sin(a2))};
  drawpie(x, y, curvebox(cx, cy, rr, rr), start, end, sweepof(stangle, endangle));
}

void sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  // The end points as ellipse has them: where each angle's ray meets the ellipse.
  const PointOffset s = ellipsepoint(stangle, xradius, yradius);
  const PointOffset e = ellipsepoint(endangle, xradius, yradius);
  const long long cx = x, cy = y;
  drawpie(x, y, curvebox(cx, cy, xradius, yradius), plat::WidePoint{cx + s.dx, cy + s.dy},
          plat::WidePoint{cx + e.dx, cy + e.dy}, sweepof(stangle, endangle));
}

void fillpoly(int numpoints, const int* polypoints) {
  if (numpoints <= 0 || polypoints == nullptr || !selectpen(drawcolorkey())) return;
  applyfillcolor();
  // The points are the platform's point records: pairs of ints, x then y.
  static_assert(sizeof(plat::Point) == 2 * sizeof(int));
  const auto* points = reinterpret_cast<const plat::Point*>(polypoints);
  drawboth([&](plat::Dc* dc) {
    if (!plat::polygon(dc, points, numpoints) && plat::last_error() == plat::Error::out_of_memory)
      lib.grapherror = grNoScanMem;
  });
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  const int l = left < right ? left : right, r = left < right ? right : left;
  const int t = top < bottom ? top : bottom, b = top < bottom ? bottom : top;
  // The front face: filled, then outlined with all four corners.
  bar(l, t, r, b);
  rectangle(l, t, r, b);
  if (depth == 0) return;
  // The side (and, with topflag, the top) goes back `depth` to the right and up: one
  // polyline round the back edges from the bottom right corner, and the diagonal
  // between the front's top right corner and the back's. A line leaves out its last
  // point, so each ends on a corner that another has drawn: every corner once.
  // The back's corners are held to the int range.
  const auto back = [depth](int v, int sign) {
    const long long w = v + sign * static_cast<long long>(depth);
    return static_cast<int>(std::clamp<long long>(w, INT_MIN, INT_MAX));
  };
  const int rd = back(r, 1), ld = back(l, 1), bd = back(b, -1), td = back(t, -1);
  if (topflag != 0) {
    const int edges[] = {r, b, rd, bd, rd, td, ld, td, l, t};
    drawpoly(5, edges);
    line(r, t, rd, td);
  } else {
    const int edges[] = {r, b, rd, bd, rd, td};
    drawpoly(3, edges);
    line(rd, td, r, t);
  }
}

void floodfill(int x, int y, int border) {
  // The point and the pixels read are the page's: the viewport's origin is added here.
  // The fill keeps to the window's area of the page, and to a clipping viewport. A
  // window made larger than the screen reaches beyond the page, where the page has no
  // pixels to fill: the fill keeps to the page there too, so that page and window fill
  // the same area (started out there, the window alone would fill into what it shows
  // of the page).
  int px = 0, py = 0;
  if (!pagepoint(x, y, px, py)) return;  // far outside the page: nothing to fill
  plat::Rect within{0, 0, std::min(lib.window.windowwidth, lib.window.screenwidth),
                    std::min(lib.window.windowheight, lib.window.screenheight)};
  if (const Viewport& viewport = lib.drawing.viewport; viewport.clip) {
    within.left = std::max(within.left, viewport.left);
    within.top = std::max(within.top, viewport.top);
    within.right = std::min(within.right, viewport.right + 1);
    within.bottom = std::min(within.bottom, viewport.bottom + 1);
  }
  applyfillcolor();
  const plat::Colour colour = colourref(border);
  drawboth([&](plat::Dc* dc) {
    if (!plat::ext_flood_fill(dc, px, py, colour, plat::FloodType::border, &within) &&
        plat::last_error() == plat::Error::out_of_memory)
      lib.grapherror = grNoFloodMem;
  });
}

void setfillpattern(const char* upattern, int color) {
  if (upattern == nullptr) return;
  // The fill brushes are made by the first initgraph.
  if (lib.colour.fillbrushes[USER_FILL] == nullptr) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  // The brush's 0 bits take the fill colour, so its rows are the pattern's inverted;
  // each row of the 8 by 8 monochrome bitmap is padded to 16 bits.
  std::uint8_t bits[16];
  for (int r = 0; r < 8; ++r) {
    bits[2 * r] = static_cast<std::uint8_t>(~static_cast<unsigned char>(upattern[r]));
    bits[2 * r + 1] = 0xFF;
  }
  plat::Bitmap* bitmap = plat::create_bitmap(8, 8, 1, 1, bits);
  plat::Brush* brush = bitmap != nullptr ? plat::create_pattern_brush(bitmap) : nullptr;
  if (brush == nullptr) {
    if (bitmap != nullptr) plat::delete_object(bitmap);
    lib.grapherror = grNoLoadMem;
    return;
  }
  std::memcpy(lib.colour.userfillpattern, upattern, sizeof lib.colour.userfillpattern);
  plat::Brush* old = lib.colour.fillbrushes[USER_FILL];
  lib.colour.fillbrushes[USER_FILL] = brush;
  lib.colour.fillpattern = USER_FILL;
  lib.colour.fillcolor = colourvalue(color);
  applyboth([](plat::Dc* dc) { plat::select_object(dc, lib.colour.fillbrushes[USER_FILL]); });
  // No context holds the old brush any more; its bitmap goes with it.
  plat::Bitmap* oldbitmap = old->bitmap;
  if (plat::delete_object(old)) plat::delete_object(oldbitmap);
}

void getfillpattern(char* pattern) {
  if (pattern != nullptr)
    std::memcpy(pattern, lib.colour.userfillpattern, sizeof lib.colour.userfillpattern);
}

void getfillsettings(struct fillsettingstype* fillinfo) {
  if (fillinfo == nullptr) return;
  fillinfo->pattern = lib.colour.fillpattern;
  fillinfo->color = lib.colour.fillcolor;
}
