// The rasterizer's polygon: the inside by the even-odd rule, row by row from the edges'
// crossings of each row's centre line, then the closed outline.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "raster/raster.h"
#include "raster/wide_int.h"

namespace plat::raster {

namespace {

using i64 = std::int64_t;

i128 ceil_div(i128 n, i128 d) {  // d > 0
  const i128 q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

// Polygons of up to this many points find their crossings on the stack.
constexpr int stack_crossings = 64;

}  // namespace

Rect polygon(const Target& target, const Point* points, int count, const Stroke& outline,
             const Paint& inside, WidePoint offset) {
  if (target.empty() || points == nullptr || count < 2) return {};
  i64 crossings_here[stack_crossings];
  std::vector<i64> crossings_heap;
  i64* crossings = crossings_here;
  if (count > stack_crossings && inside.kind != Paint::Kind::none) {
    crossings_heap.resize(static_cast<std::size_t>(count));
    crossings = crossings_heap.data();
  }

  int left = std::numeric_limits<int>::max(), right = -1, top = -1, bottom = -1;
  auto add = [&](const Rect& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    left = std::min(left, r.left);
    right = std::max(right, r.right);
    if (top < 0 || r.top < top) top = r.top;
    bottom = std::max(bottom, r.bottom);
  };

  if (inside.kind != Paint::Kind::none && count >= 3) {
    // The points moved by the offset, in 64 bits.
    struct P {
      i64 x, y;
    };
    const auto at = [&](int i) { return P{points[i].x + offset.x, points[i].y + offset.y}; };
    i64 ymin = at(0).y, ymax = at(0).y;
    for (int i = 1; i < count; ++i) {
      ymin = std::min(ymin, at(i).y);
      ymax = std::max(ymax, at(i).y);
    }
    // A point is a pixel's centre, as for the outline: pixel (x, y) is inside when the
    // point (x, y) is. An edge crosses rows a.y..b.y-1 of its lower and upper ends, so
    // a vertex on a row counts once; horizontal edges cross none.
    const i64 first = std::max<i64>(ymin, 0), last = std::min<i64>(ymax - 1, target.height - 1);
    for (i64 y = first; y <= last; ++y) {
      int n = 0;
      for (int i = 0; i < count; ++i) {
        P a = at(i), b = at((i + 1) % count);
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        // The crossing lies at X = a.x + (y - a.y) dx / dy; the first pixel at or right
        // of it is ceil(X).
        const i128 dy = b.y - a.y, dx = b.x - a.x;
        crossings[n++] = static_cast<i64>(ceil_div(a.x * dy + (y - a.y) * dx, dy));
      }
      std::sort(crossings, crossings + n);
      for (int k = 0; k + 1 < n; k += 2) {
        const i64 x0 = std::max<i64>(crossings[k], 0);
        const i64 x1 = std::min<i64>(crossings[k + 1], target.width);
        if (x0 >= x1) continue;
        paint_span(target, inside, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        add(Rect{static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1),
                 static_cast<int>(y) + 1});
      }
    }
  }

  if (outline.width > 0) {
    add(polyline(target, points, count, outline, offset));
    const Point closing[] = {points[count - 1], points[0]};
    add(polyline(target, closing, 2, outline, offset));
  }
  if (right < 0) return {};
  return Rect{left, top, right, bottom};
}

}  // namespace plat::raster
