// The rasterizer's figures: polylines (1-pixel and round wide strokes), the ellipse
// with its outline and inside, arcs of its outline, and single pixels.
//
// Every figure first narrows its work to the rows and columns of the target it can
// touch, so coordinates anywhere in their range cost only the visible pixels. Sums and
// products of coordinates are formed in 64 or 128 bits, never in int.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <vector>

#include "raster/raster.h"
#include "raster/wide_int.h"

namespace plat::raster {

namespace {

using i64 = std::int64_t;

template <typename T>
T ceil_div(T n, T d) {  // d > 0
  const T q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

// The bounding box of what a figure wrote.
class Bounds {
 public:
  void add(i64 x0, i64 x1, i64 y) {  // columns x0..x1 inclusive of row y (all visible)
    left_ = std::min(left_, x0);
    right_ = std::max(right_, x1);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }
  Rect rect() const {
    if (left_ > right_) return {};
    return Rect{static_cast<int>(left_), static_cast<int>(top_), static_cast<int>(right_ + 1),
                static_cast<int>(bottom_ + 1)};
  }

 private:
  i64 left_ = std::numeric_limits<i64>::max(), right_ = std::numeric_limits<i64>::min();
  i64 top_ = std::numeric_limits<i64>::max(), bottom_ = std::numeric_limits<i64>::min();
};

std::uint32_t* row_of(const Target& t, i64 y) {
  return t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
}

using Quad = std::uint32_t __attribute__((vector_size(16)));

}  // namespace

// ---- spans ---------------------------------------------------------------------------

void fill_run(std::uint32_t* row, int x0, int x1, std::uint32_t pixel) {
  const int n = x1 - x0;
  if (n < 8) {
    for (int x = x0; x < x1; ++x) row[x] = pixel;
    return;
  }
  // Long runs go to the C library's 32-bit fill (fill_pixels); shorter ones take four
  // pixels a store.
  if (n >= 64) {
    fill_pixels(row + x0, static_cast<std::size_t>(n), pixel);
    return;
  }
  const Quad quad = {pixel, pixel, pixel, pixel};
  int x = x0;
  for (; x + 4 <= x1; x += 4) std::memcpy(row + x, &quad, sizeof quad);
  std::memcpy(row + x1 - 4, &quad, sizeof quad);  // the last, overlapping, four
}

void paint_row(std::uint32_t* row, int x0, int x1, const std::uint32_t cycle[8]) {
  if (x1 <= x0) return;
  if (std::equal(cycle + 1, cycle + 8, cycle)) {
    fill_run(row, x0, x1, cycle[0]);
    return;
  }
  if (x1 - x0 < 8) {
    for (int x = x0; x < x1; ++x) row[x] = cycle[x & 7];
    return;
  }
  // Eight pixels at a time, in the phase of x0, which every further eight keep.
  const int p = x0 & 7;
  const Quad low = {cycle[p], cycle[(p + 1) & 7], cycle[(p + 2) & 7], cycle[(p + 3) & 7]};
  const Quad high = {cycle[(p + 4) & 7], cycle[(p + 5) & 7], cycle[(p + 6) & 7],
                     cycle[(p + 7) & 7]};
  int x = x0;
  for (; x + 8 <= x1; x += 8) {
    std::memcpy(row + x, &low, sizeof low);
    std::memcpy(row + x + 4, &high, sizeof high);
  }
  for (; x < x1; ++x) row[x] = cycle[x & 7];
}

namespace {

// Columns x0..x1 (inclusive) of row y, clipped to the target's columns.
void put_span(const Target& t, i64 y, i64 x0, i64 x1, std::uint32_t pixel, Bounds& area) {
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, t.width - 1);
  if (x0 > x1) return;
  fill_run(row_of(t, y), static_cast<int>(x0), static_cast<int>(x1 + 1), pixel);
  area.add(x0, x1, y);
}

// The same, exclusive-oring the pixels with `pixel`.
void xor_span(const Target& t, i64 y, i64 x0, i64 x1, std::uint32_t pixel, Bounds& area) {
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, t.width - 1);
  if (x0 > x1) return;
  std::uint32_t* row = row_of(t, y);
  if (t.indexed()) {
    for (i64 x = x0; x <= x1; ++x) row[x] = xor_pixel(t, row[x], pixel);
  } else {
    for (i64 x = x0; x <= x1; ++x) row[x] ^= pixel;
  }
  area.add(x0, x1, y);
}

void stroke_span(const Target& t, i64 y, i64 x0, i64 x1, const Stroke& s, Bounds& area) {
  if (s.xor_pixels)
    xor_span(t, y, x0, x1, s.pixel, area);
  else
    put_span(t, y, x0, x1, s.pixel, area);
}

// A paint made ready for rows: the eight pixels of each pattern row (one row when
// they are all alike, as for a solid paint), in the phase of the device's origin.
class RowPaint {
 public:
  RowPaint(const Paint& paint, const Target& t)
      : kind_(paint.kind),
        xor_(paint.xor_pixels),
        phase_y_(t.y),
        index_pixels_(t.index_pixels),
        index_count_(t.index_count) {
    if (kind_ == Paint::Kind::none) return;
    const bool pattern = kind_ == Paint::Kind::pattern;
    alike_ = !pattern || std::all_of(paint.rows + 1, paint.rows + 8,
                                     [&](std::uint8_t r) { return r == paint.rows[0]; });
    for (int y = 0; y < (alike_ ? 1 : 8); ++y)
      for (int x = 0; x < 8; ++x)
        cycles_[y][x] =
            pattern && ((paint.rows[y] >> (7 - ((x + t.x) & 7))) & 1) ? paint.one : paint.zero;
    uniform_ = alike_ && std::equal(cycles_[0] + 1, cycles_[0] + 8, cycles_[0]);
  }
  // Whether the paint sets pixels (it is neither none nor exclusive-ored).
  bool sets_pixels() const { return kind_ != Paint::Kind::none && !xor_; }
  // Columns x0..x1 (inside the target) of one row of a paint that sets pixels.
  void row(std::uint32_t* line, i64 y, i64 x0, i64 x1) const {
    if (uniform_)
      fill_run(line, static_cast<int>(x0), static_cast<int>(x1 + 1), cycles_[0][0]);
    else
      paint_row(line, static_cast<int>(x0), static_cast<int>(x1 + 1),
                cycles_[alike_ ? 0 : (y + phase_y_) & 7]);
  }
  void span(const Target& t, i64 y, i64 x0, i64 x1, Bounds& area) const {
    if (kind_ == Paint::Kind::none) return;
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, t.width - 1);
    if (x0 > x1) return;
    const std::uint32_t* cycle = cycles_[alike_ ? 0 : (y + phase_y_) & 7];
    if (xor_) {
      std::uint32_t* row = row_of(t, y);
      if (index_pixels_ != nullptr) {
        for (i64 x = x0; x <= x1; ++x)
          row[x] = xor_pixel(index_pixels_, index_count_, row[x], cycle[x & 7]);
      } else {
        for (i64 x = x0; x <= x1; ++x) row[x] ^= cycle[x & 7];
      }
    } else if (uniform_) {
      fill_run(row_of(t, y), static_cast<int>(x0), static_cast<int>(x1 + 1), cycles_[0][0]);
    } else {
      paint_row(row_of(t, y), static_cast<int>(x0), static_cast<int>(x1 + 1), cycle);
    }
    area.add(x0, x1, y);
  }

 private:
  Paint::Kind kind_;
  bool xor_ = false;
  int phase_y_ = 0;
  const std::uint32_t* index_pixels_;  // an indexed target's, for exclusive-oring
  int index_count_;
  bool alike_ = true, uniform_ = false;
  std::uint32_t cycles_[8][8];
};

// A point of a figure in 64 bits: an int point moved by a context's origin.
struct P64 {
  i64 x = 0, y = 0;
};

// What one stroke puts where its pattern is on: `solid` when every step is drawn by
// setting pixels, the plain case that the fast loops keep.
struct Ink {
  Ink(const Stroke& s, const Target& t)
      : pixel(s.pixel),
        pattern(s.pattern),
        xor_pixels(s.xor_pixels),
        solid(s.pattern == 0xFFFF && !s.xor_pixels),
        index_pixels(t.index_pixels),
        index_count(t.index_count) {}
  std::uint32_t pixel;
  std::uint16_t pattern;
  bool xor_pixels, solid;
  const std::uint32_t* index_pixels;  // an indexed target's, for exclusive-oring
  int index_count;
  bool on(i64 step) const { return (pattern >> (15 - (step & 15))) & 1; }
  void put(std::uint32_t* p) const {
    if (xor_pixels)
      *p = xor_pixel(index_pixels, index_count, *p, pixel);
    else
      *p = pixel;
  }
};

// ---- polyline, 1-pixel stroke --------------------------------------------------------

// The first i in lo..hi for which `pred` holds, for a predicate that is false and then
// true along the range; hi + 1 when it never holds.
template <typename Pred>
i64 first_true(i64 lo, i64 hi, Pred pred) {
  i64 a = lo, b = hi + 1;
  while (a < b) {
    const i64 m = a + (b - a) / 2;
    if (pred(m))
      b = m;
    else
      a = m + 1;
  }
  return a;
}

// One segment: step i = 0..n-1 sets the pixel at major m0 + sm * i and minor
// n0 + ceil((2 * dn * i - n) / (2 * n)), the exact minor rounded to the nearest pixel
// with ties to the smaller value; it is step phase + i of the polyline, drawn when the
// ink's pattern is on there.
// Inlined into the polyline's loop: a line is most often one segment.
[[gnu::always_inline]] inline void thin_segment(const Target& t, P64 a, P64 b, const Ink& ink,
                                                i64 phase, Bounds& area) {
  const std::uint32_t pixel = ink.pixel;
  const i64 dx = b.x - a.x, dy = b.y - a.y;
  const i64 n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return;
  const bool xmajor = std::abs(dx) >= std::abs(dy);
  const i64 m0 = xmajor ? a.x : a.y, sm = (xmajor ? dx : dy) > 0 ? 1 : -1;
  const i64 n0 = xmajor ? a.y : a.x, dn = xmajor ? dy : dx;
  const i64 mlimit = xmajor ? t.width : t.height, nlimit = xmajor ? t.height : t.width;

  // Steps whose major coordinate lies inside the target.
  i64 lo, hi;
  if (sm > 0) {
    lo = std::max<i64>(0, -m0);
    hi = std::min<i64>(n - 1, mlimit - 1 - m0);
  } else {
    lo = std::max<i64>(0, m0 - mlimit + 1);
    hi = std::min<i64>(n - 1, m0);
  }
  if (lo > hi) return;

  // A horizontal or vertical segment keeps its minor coordinate.
  if (dn == 0) {
    if (n0 < 0 || n0 >= nlimit) return;
    const i64 first = m0 + sm * lo, last = m0 + sm * hi;
    if (!ink.solid) {
      for (i64 i = lo; i <= hi; ++i) {
        if (!ink.on(phase + i)) continue;
        const i64 m = m0 + sm * i;
        ink.put(xmajor ? row_of(t, n0) + m : row_of(t, m) + n0);
      }
      if (xmajor) {
        area.add(std::min(first, last), std::max(first, last), n0);
      } else {
        area.add(n0, n0, std::min(first, last));
        area.add(n0, n0, std::max(first, last));
      }
    } else if (xmajor) {
      put_span(t, n0, std::min(first, last), std::max(first, last), pixel, area);
    } else {
      for (i64 m = std::min(first, last); m <= std::max(first, last); ++m) row_of(t, m)[n0] = pixel;
      area.add(n0, n0, std::min(first, last));
      area.add(n0, n0, std::max(first, last));
    }
    return;
  }

  // Segments shorter than 2^30 steps (every one that fits a picture) are worked in 64
  // bits; longer ones, up to the whole int range, in 128.
  const bool long_segment = n >= (i64{1} << 30);
  const i64 d = 2 * n;
  auto numerator = [&](i64 i) { return 2 * static_cast<i128>(dn) * i - n; };
  auto minor_offset = [&](i64 i) -> i64 {
    if (!long_segment) return static_cast<i64>(ceil_div(2 * dn * i - n, d));
    return static_cast<i64>(ceil_div<i128>(numerator(i), d));
  };
  // ... and, among them, those whose minor coordinate does too (it is monotonic in i).
  const i64 nmin = -i64{n0}, nmax = nlimit - 1 - i64{n0};
  auto visible = [&](i64 i) {
    const i64 m = minor_offset(i);
    return m >= nmin && m <= nmax;
  };
  if (!visible(lo) || !visible(hi)) {
    if (dn >= 0) {
      lo = first_true(lo, hi, [&](i64 i) { return minor_offset(i) >= nmin; });
      hi = first_true(lo, hi, [&](i64 i) { return minor_offset(i) > nmax; }) - 1;
    } else {
      lo = first_true(lo, hi, [&](i64 i) { return minor_offset(i) <= nmax; });
      hi = first_true(lo, hi, [&](i64 i) { return minor_offset(i) < nmin; }) - 1;
    }
    if (lo > hi) return;
  }

  // Step along with the remainder r = q * d - numerator, 0 <= r < d.
  const i64 q0 = minor_offset(lo);
  i64 r = static_cast<i64>(static_cast<i128>(q0) * d - numerator(lo));
  const i64 step = 2 * dn;
  const i64 major = m0 + sm * lo, minor = n0 + q0;
  const i64 first_major = major, first_minor = minor;

  // Walk a pointer: one step along the major axis per pixel, one along the minor axis
  // whenever the remainder passes its bounds (only one direction can occur).
  const std::ptrdiff_t stride = t.stride;
  const std::ptrdiff_t major_step = xmajor ? sm : sm * stride;
  const std::ptrdiff_t minor_step = xmajor ? stride : 1;
  std::uint32_t* p = t.pixels + (xmajor ? minor * stride + major : major * stride + minor);
  const i64 count = hi - lo + 1;
  if (!ink.solid) {
    // The same walk, each step drawn where the pattern is on.
    for (i64 i = 0; i < count; ++i, p += major_step) {
      if (ink.on(phase + lo + i)) ink.put(p);
      r -= step;
      if (dn > 0 && r < 0) {
        p += minor_step;
        r += d;
      } else if (dn < 0 && r >= d) {
        p -= minor_step;
        r -= d;
      }
    }
  } else if (dn > 0) {
    for (i64 i = 0; i < count; ++i, p += major_step) {
      *p = pixel;
      r -= step;
      if (r < 0) {
        p += minor_step;
        r += d;
      }
    }
  } else {
    for (i64 i = 0; i < count; ++i, p += major_step) {
      *p = pixel;
      r -= step;
      if (r >= d) {
        p -= minor_step;
        r -= d;
      }
    }
  }
  // The pixels run monotonically in both coordinates: the ends give the bounds.
  const i64 last_major = m0 + sm * hi;
  const i64 last_minor = n0 + minor_offset(hi);
  if (xmajor) {
    area.add(std::min(first_major, last_major), std::max(first_major, last_major), first_minor);
    area.add(first_major, first_major, last_minor);
  } else {
    area.add(std::min(first_minor, last_minor), std::max(first_minor, last_minor), first_major);
    area.add(first_minor, first_minor, last_major);
  }
}

// ---- polyline, wide round stroke -----------------------------------------------------

// Pixel (px, py) is sampled at (px + h, py + h) against the segment between the points
// themselves: h is 0 for odd widths (a point is a pixel centre) and 0.5 for even widths
// (a point is a pixel corner), so a straight stroke is exactly `width` pixels across.
class WideSegment {
 public:
  WideSegment(const Target& t, P64 a, P64 b, int width)
      : width_(t.width),
        radius_(width / 2.0),
        h_((width % 2 != 0) ? 0.0 : 0.5),
        ax_(static_cast<double>(a.x)),
        ay_(static_cast<double>(a.y)),
        bx_(static_cast<double>(b.x)),
        by_(static_cast<double>(b.y)),
        dx_(bx_ - ax_),
        dy_(by_ - ay_),
        length2_(dx_ * dx_ + dy_ * dy_),
        length_(std::sqrt(length2_)) {
    const double ytop = std::min(ay_, by_) - radius_ - h_;
    const double ybottom = std::max(ay_, by_) + radius_ - h_;
    row0_ = std::max<i64>(0, static_cast<i64>(std::floor(std::max(ytop, -1.0))));
    row1_ = std::min<i64>(
        t.height - 1,
        static_cast<i64>(std::ceil(std::min(ybottom, static_cast<double>(t.height)))));
    const i64 ddx = b.x - a.x, ddy = b.y - a.y;
    steps_ = std::max(std::abs(ddx), std::abs(ddy));
    xmajor_ = std::abs(ddx) >= std::abs(ddy);
    m0_ = xmajor_ ? a.x : a.y;
    sm_ = (xmajor_ ? ddx : ddy) > 0 ? 1 : -1;
  }
  i64 first_row() const { return row0_; }
  i64 last_row() const { return row1_; }
  i64 steps() const { return steps_; }

  // The columns of row py that the stroke holds, within -1..width of the target; false
  // when it holds none.
  bool columns(i64 py, i64& first, i64& last) const {
    const double inf = std::numeric_limits<double>::infinity();
    const double y = static_cast<double>(py) + h_;
    double lo = inf, hi = -inf;
    auto join = [&](double l, double r) {
      if (l < r) {
        lo = std::min(lo, l);
        hi = std::max(hi, r);
      }
    };
    // The round caps.
    for (const auto& [cx, cy] : {std::pair{ax_, ay_}, std::pair{bx_, by_}}) {
      const double e = radius_ * radius_ - (y - cy) * (y - cy);
      if (e > 0) join(cx - std::sqrt(e), cx + std::sqrt(e));
    }
    // The band along the segment: projection within the segment, distance < radius.
    if (length2_ > 0) {
      double l = -inf, r = inf;
      const double along = (y - ay_) * dy_;  // (X - ax) * dx must lie in [-along, length2 - along]
      if (dx_ != 0) {
        const double u = ax_ + (-along) / dx_, v = ax_ + (length2_ - along) / dx_;
        l = std::max(l, std::min(u, v));
        r = std::min(r, std::max(u, v));
      } else if (along < 0 || along > length2_) {
        r = -inf;
      }
      const double across = (y - ay_) * dx_;  // (X - ax) * dy within across -+ radius * length
      if (dy_ != 0) {
        const double u = ax_ + (across - radius_ * length_) / dy_;
        const double v = ax_ + (across + radius_ * length_) / dy_;
        l = std::max(l, std::min(u, v));
        r = std::min(r, std::max(u, v));
      } else if (std::abs(across) >= radius_ * length_) {
        r = -inf;
      }
      join(l, r);
    }
    if (!(lo < hi)) return false;
    // Columns whose sample lies strictly inside (lo, hi), clamped before conversion.
    first = static_cast<i64>(std::floor(std::clamp(lo - h_, -2.0, width_ + 1.0)) + 1);
    last = static_cast<i64>(std::ceil(std::clamp(hi - h_, -2.0, width_ + 1.0)) - 1);
    return first <= last;
  }

  // The step of the segment that pixel (px, py) belongs to: its major coordinate's,
  // clamped to the first and last step.
  i64 step(i64 px, i64 py) const {
    if (steps_ == 0) return 0;
    const i64 k = ((xmajor_ ? px : py) - m0_) * sm_;
    return std::clamp<i64>(k, 0, steps_ - 1);
  }

 private:
  int width_;
  double radius_, h_, ax_, ay_, bx_, by_, dx_, dy_, length2_, length_;
  i64 row0_ = 0, row1_ = -1, steps_ = 0, m0_ = 0, sm_ = 1;
  bool xmajor_ = true;
};

// A wide segment set into the target: its pixels on the pattern (steps phase + k).
void wide_segment(const Target& t, P64 a, P64 b, int width, const Ink& ink, i64 phase,
                  Bounds& area) {
  const WideSegment segment(t, a, b, width);
  for (i64 py = segment.first_row(); py <= segment.last_row(); ++py) {
    i64 first, last;
    if (!segment.columns(py, first, last)) continue;
    if (ink.solid) {
      put_span(t, py, first, last, ink.pixel, area);
      continue;
    }
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, t.width - 1);
    if (first > last) continue;
    std::uint32_t* row = row_of(t, py);
    for (i64 px = first; px <= last; ++px)
      if (ink.on(phase + segment.step(px, py))) ink.put(row + px);
    area.add(first, last, py);
  }
}

// A wide polyline exclusive-ored into the target: each row's pixels of all segments are
// gathered in a mask first, so that pixels where segments overlap (the joins) change
// once. Returns false when the mask cannot be had.
bool wide_xor_polyline(const Target& t, const Point* points, int count, P64 offset, int width,
                       const Ink& ink, Bounds& area) {
  auto at = [&](int i) { return P64{points[i].x + offset.x, points[i].y + offset.y}; };
  thread_local std::vector<std::uint8_t> mask;
  try {
    if (mask.size() < static_cast<std::size_t>(t.width))
      mask.resize(static_cast<std::size_t>(t.width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  i64 row0 = std::numeric_limits<i64>::max(), row1 = std::numeric_limits<i64>::min();
  for (int i = 0; i + 1 < count; ++i) {
    const WideSegment segment(t, at(i), at(i + 1), width);
    row0 = std::min(row0, segment.first_row());
    row1 = std::max(row1, segment.last_row());
  }
  for (i64 py = row0; py <= row1; ++py) {
    i64 left = t.width, right = -1;
    i64 phase = 0;
    for (int i = 0; i + 1 < count; ++i) {
      const WideSegment segment(t, at(i), at(i + 1), width);
      i64 first, last;
      if (py >= segment.first_row() && py <= segment.last_row() &&
          segment.columns(py, first, last)) {
        first = std::max<i64>(first, 0);
        last = std::min<i64>(last, t.width - 1);
        for (i64 px = first; px <= last; ++px) {
          if (!ink.on(phase + segment.step(px, py))) continue;
          mask[static_cast<std::size_t>(px)] = 1;
          left = std::min(left, px);
          right = std::max(right, px);
        }
      }
      phase += segment.steps();
    }
    if (left > right) continue;
    std::uint32_t* row = row_of(t, py);
    for (i64 px = left; px <= right; ++px) {
      if (mask[static_cast<std::size_t>(px)] == 0) continue;
      mask[static_cast<std::size_t>(px)] = 0;
      ink.put(row + px);
    }
    area.add(left, right, py);
  }
  return true;
}

// ---- ellipse -------------------------------------------------------------------------

struct Span {
  i64 left = 1, right = 0;  // inclusive; empty when left > right
  bool empty() const { return left > right; }
};

Span intersect(Span a, Span b) {
  return Span{std::max(a.left, b.left), std::min(a.right, b.right)};
}

// The region of one box: pixel (x, y) belongs when its centre lies inside or on the
// ellipse, in doubled coordinates X = 2x + 1 - (l + r), Y = 2y + 1 - (t + b):
// X^2 B^2 + Y^2 A^2 <= A^2 B^2 with A = r - l, B = b - t.
class Region {
 public:
  Region(i64 l, i64 t, i64 r, i64 b) : l_(l), t_(t), r_(r), b_(b), a_(r - l), bb_(b - t) {
    exact_ = a_ < (i64{1} << 32) && bb_ < (i64{1} << 32);
    small_ = a_ < (i64{1} << 15) && bb_ < (i64{1} << 15);
    if (bb_ > 0) ratio_ = static_cast<float>(a_) / static_cast<float>(bb_);
  }
  bool empty() const { return a_ <= 0 || bb_ <= 0; }
  // Sides below 2^15, whose rows are found in 64-bit arithmetic alone.
  bool small() const { return small_; }
  i64 top() const { return t_; }
  i64 bottom() const { return b_; }  // exclusive

  [[gnu::always_inline]] Span row(i64 y) const {
    if (empty() || y < t_ || y >= b_) return {};
    const i64 ay = std::abs(2 * y + 1 - (t_ + b_));  // <= B - 1
    return span(half_width(ay));
  }

  // The span of the rows at |Y| = ay (0 <= ay < B, of the parity of B - 1).
  [[gnu::always_inline]] Span span_at(i64 ay) const { return span(half_width(ay)); }

 private:
  // x from ceil((s - 1 - xm) / 2) to floor((s - 1 + xm) / 2), for s = l + r; >> floors.
  Span span(i64 xm) const {
    if (xm < 0) return {};
    const i64 s = l_ + r_;
    return Span{(s - xm) >> 1, (s - 1 + xm) >> 1};
  }

  // The largest X >= 0 with X^2 B^2 <= A^2 (B^2 - Y^2): a square root's estimate,
  // made exact by testing its neighbours.
  i64 half_width(i64 ay) const {
    if (small_) {
      // Sides below 2^15: every product fits 64 bits, and a float's root is within one.
      const i64 e = (bb_ - ay) * (bb_ + ay);
      const i64 b2 = bb_ * bb_, rhs = a_ * a_ * e;
      i64 x = static_cast<i64>(std::sqrt(static_cast<float>(e)) * ratio_);
      while (x + 1 < a_ && (x + 1) * (x + 1) * b2 <= rhs) ++x;
      while (x >= 0 && x * x * b2 > rhs) --x;
      return x;
    }
    const long double a = static_cast<long double>(a_), b = static_cast<long double>(bb_);
    const long double e = static_cast<long double>(bb_ - ay) * static_cast<long double>(bb_ + ay);
    i64 x = static_cast<i64>(std::floor(a * std::sqrt(e) / b));
    if (!exact_) return std::min(x, a_ - 1);
    // With both sides below 2^32 every product stays below 2^128.
    const u128 b2 = static_cast<u128>(bb_) * static_cast<u128>(bb_);
    const u128 rhs = static_cast<u128>(a_) * static_cast<u128>(a_) *
                     (static_cast<u128>(bb_ - ay) * static_cast<u128>(bb_ + ay));
    auto fits = [&](i64 v) { return static_cast<u128>(v) * static_cast<u128>(v) * b2 <= rhs; };
    while (x + 1 < a_ && fits(x + 1)) ++x;
    while (x >= 0 && !fits(x)) --x;
    return x;
  }

  i64 l_, t_, r_, b_, a_, bb_;
  bool exact_ = true, small_ = true;
  float ratio_ = 0;  // A / B
};

// Figure coordinates are kept within 2^40 of the origin, far beyond any target, so that
// their sums and doubled values stay exact in 64 bits and their products in 128 bits.
constexpr i64 coordinate_limit = i64{1} << 40;
i64 bounded(i64 v) { return std::clamp(v, -coordinate_limit, coordinate_limit); }

struct Ordered {
  i64 l, t, r, b;
};
Ordered order(const WideRect& box) {
  const i64 l = bounded(box.left), r = bounded(box.right);
  const i64 t = bounded(box.top), b = bounded(box.bottom);
  return Ordered{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Walks the visible rows of an ellipse, giving each row's outline pieces (up to two)
// and its inside. The outline of a width-w stroke is the region less the core of the
// box inset by w - 1, where the core is that region's pixels whose four neighbours all
// belong to it; the inside is the core.
class EllipseRows {
 public:
  EllipseRows(const Target& t, const WideRect& box, int width)
      : o_(order(box)),
        outer_(o_.l, o_.t, o_.r, o_.b),
        inner_(inset(width) == 0 ? outer_
                                 : Region(o_.l + inset(width), o_.t + inset(width),
                                          o_.r - inset(width), o_.b - inset(width))),
        stroked_(width > 0),
        inset_(inset(width)) {
    first_ = std::max<i64>(o_.t, 0);
    last_ = std::min<i64>(o_.b, t.height) - 1;
  }
  bool empty() const { return outer_.empty() || first_ > last_; }
  // Narrows the rows to walk (before the first row is asked for).
  void limit(i64 first, i64 last) {
    first_ = std::max(first_, first);
    last_ = std::min(last_, last);
  }
  i64 first() const { return first_; }
  i64 last() const { return last_; }
  // Whether the rows can be walked in mirrored pairs (see mirrored_rows): a 1-pixel
  // outline of sides below 2^15.
  bool mirrored() const { return stroked_ && inset_ == 0 && outer_.small(); }
  const Region& region() const { return outer_; }

  struct Row {
    Span span, core;
  };
  // Rows must be asked for in order, from first() to last().
  [[gnu::always_inline]] Row row(i64 y) {
    Row out;
    if (!stroked_ || inset_ > 0) out.span = outer_.row(y);
    if (!stroked_) {
      out.core = out.span;
      return out;
    }
    if (inner_.empty()) return out;
    if (y == first_) {
      above_ = inner_.row(y - 1);
      here_ = inner_.row(y);
    } else {
      above_ = here_;
      here_ = below_;
    }
    below_ = inner_.row(y + 1);
    if (inset_ == 0) out.span = here_;  // the inner region is the region itself
    if (!here_.empty())
      out.core = intersect(intersect(Span{here_.left + 1, here_.right - 1}, above_), below_);
    return out;
  }

 private:
  static i64 inset(int width) { return width > 1 ? width - 1 : 0; }
  Ordered o_;
  Region outer_, inner_;
  bool stroked_;
  i64 inset_;
  i64 first_ = 0, last_ = -1;
  Span above_, here_, below_;
};

// The visible rows first..last of the region of a 1-pixel outline, in pairs mirrored
// about the centre: a row's span depends on |Y| alone, and its core (the pixels whose
// four neighbours all lie in the region) is its span less its two end pixels, cut to
// the span of the row one step farther from the centre, the narrower of its two
// neighbours. So each pair's span and core are found once, and each row's narrower
// neighbour is the pair found just before. Calls fn(y, span, core) for each visible row.
template <typename Fn>
[[gnu::always_inline]] inline void mirrored_rows(const Region& region, i64 first, i64 last,
                                                 Fn&& fn) {
  const i64 c2 = region.top() + region.bottom() - 1;  // Y = 2y - c2
  const i64 height = region.bottom() - region.top();  // B
  const i64 y0 = 2 * first - c2, y1 = 2 * last - c2;
  const i64 high = std::max(std::abs(y0), std::abs(y1));
  const i64 low = (y0 <= 0 && y1 >= 0) ? (c2 & 1) : std::min(std::abs(y0), std::abs(y1));
  Span outer = high + 2 < height ? region.span_at(high + 2) : Span{};
  for (i64 ay = high; ay >= low; ay -= 2) {
    const Span span = region.span_at(ay);
    const Span core{std::max(span.left + 1, outer.left), std::min(span.right - 1, outer.right)};
    outer = span;
    if (span.empty()) continue;
    const i64 upper = (c2 - ay) >> 1, lower = (c2 + ay) >> 1;
    if (upper >= first) fn(upper, span, core);
    if (lower != upper && lower <= last) fn(lower, span, core);
  }
}

// The outline pieces of a row: its span less the core.
[[gnu::always_inline]] inline int outline_pieces(const EllipseRows::Row& row, Span pieces[2]) {
  if (row.span.empty()) return 0;
  if (row.core.empty()) {
    pieces[0] = row.span;
    return 1;
  }
  int n = 0;
  if (row.span.left < row.core.left) pieces[n++] = Span{row.span.left, row.core.left - 1};
  if (row.core.right < row.span.right) pieces[n++] = Span{row.core.right + 1, row.span.right};
  return n;
}

// ---- arc angles ----------------------------------------------------------------------

struct Vec {
  i64 x, y;
};

// A pixel position of a figure whose coordinates may lie beyond the int range.
struct Point2 {
  i64 x, y;
};

// Counter-clockwise order of directions starting at the ray `from`. Products are
// formed in W: 64 bits when every component stays below 2^31, else 128.
template <typename W>
class AngleRange {
 public:
  AngleRange(Vec from, Vec to) : from_(direction(from)), to_(direction(to)) {
    whole_ = cross(from_, to_) == 0 && dot(from_, to_) > 0;
    to_half_ = half(to_);
  }
  // Whether the direction v lies from `from` up to but not including `to`.
  bool contains(Vec v) const {
    if (whole_) return true;
    v = direction(v);
    const int hv = half(v);
    if (hv != to_half_) return hv < to_half_;
    return cross(v, to_) > 0;
  }

  // The same test along one row of directions (x varying, y fixed), with the parts of
  // the products that depend on y alone formed once.
  class Row {
   public:
    Row(const AngleRange& range, i64 y)
        : r_(range),
          y_(y),
          c0_(static_cast<W>(range.from_.x) * y),
          d0_(static_cast<W>(range.from_.y) * y),
          e0_(-static_cast<W>(y) * range.to_.x) {}
    bool contains(i64 x) const {
      if (r_.whole_) return true;
      if (x == 0 && y_ == 0) return r_.contains(Vec{x, y_});
      const W c = c0_ - static_cast<W>(r_.from_.y) * x;  // cross(from, v)
      const int hv = (c > 0 || (c == 0 && static_cast<W>(r_.from_.x) * x + d0_ > 0)) ? 0 : 1;
      if (hv != r_.to_half_) return hv < r_.to_half_;
      return static_cast<W>(x) * r_.to_.y + e0_ > 0;  // cross(v, to)
    }

   private:
    const AngleRange& r_;
    i64 y_;
    W c0_, d0_, e0_;
  };

 private:
  static W cross(Vec a, Vec b) { return static_cast<W>(a.x) * b.y - static_cast<W>(a.y) * b.x; }
  static W dot(Vec a, Vec b) { return static_cast<W>(a.x) * b.x + static_cast<W>(a.y) * b.y; }
  // A zero vector has the angle 0.
  static Vec direction(Vec v) { return (v.x == 0 && v.y == 0) ? Vec{1, 0} : v; }
  // 0 for angles in [0, 180) from `from`, 1 for [180, 360).
  int half(Vec v) const {
    const W c = cross(from_, v);
    return (c > 0 || (c == 0 && dot(from_, v) > 0)) ? 0 : 1;
  }
  Vec from_, to_;
  bool whole_ = false;
  int to_half_ = 0;
};

constexpr i64 small_component = i64{1} << 31;
bool small(i64 v) { return v > -small_component && v < small_component; }

// The ray of an arc's or a pie's end point, in doubled coordinates about the box centre
// (sx, sy: the sums of its sides), y turned up: through the point itself, or through
// the centre of the pixel it names.
Vec ray_of(WidePoint p, i64 sx, i64 sy, ArcEnds ends) {
  const i64 centre = ends == ArcEnds::pixels ? 1 : 0;
  return Vec{2 * bounded(p.x) + centre - sx, sy - (2 * bounded(p.y) + centre)};
}

Point2 pixel_of(WidePoint p) { return Point2{bounded(p.x), bounded(p.y)}; }
bool same(Point2 a, Point2 b) { return a.x == b.x && a.y == b.y; }

// Defined with the pie below.
Point2 ray_end(const Ordered& o, Vec direction);
void radius(const Target& t, Point2 a, Point2 b, const Stroke& stroke, Bounds& area);

// An end pixel of a figure with `pixels` ends joined to the outline: the 1-pixel line
// from it to the pixel where its ray leaves the ellipse, both ends drawn.
void join(const Target& t, const Ordered& o, Point2 end, Vec direction, const Stroke& outline,
          Bounds& area) {
  Stroke thin = outline;
  thin.width = 1;
  thin.pattern = 0xFFFF;
  radius(t, end, ray_end(o, direction), thin, area);
}

void add(Bounds& area, const Rect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  area.add(r.left, r.right - 1, r.top);
  area.add(r.left, r.right - 1, r.bottom - 1);
}

}  // namespace

// ---- the figures ---------------------------------------------------------------------

Rect polyline(const Target& target, const Point* points, int count, const Stroke& stroke,
              WidePoint offset) {
  if (target.empty() || points == nullptr || count < 2 || stroke.width <= 0) return {};
  // Origins are kept within 2^40, so moved points stay exact in 64 bits.
  const P64 by{std::clamp<i64>(offset.x, -(i64{1} << 40), i64{1} << 40),
               std::clamp<i64>(offset.y, -(i64{1} << 40), i64{1} << 40)};
  auto at = [&](int i) { return P64{points[i].x + by.x, points[i].y + by.y}; };
  const Ink ink(stroke, target);
  Bounds area;
  if (stroke.width > 1 && stroke.xor_pixels) {
    if (!wide_xor_polyline(target, points, count, by, stroke.width, ink, area)) return {};
    return area.rect();
  }
  i64 phase = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const P64 a = at(i), b = at(i + 1);
    if (stroke.width == 1)
      thin_segment(target, a, b, ink, phase, area);
    else
      wide_segment(target, a, b, stroke.width, ink, phase, area);
    phase += std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  }
  return area.rect();
}

Rect ellipse(const Target& target, const WideRect& box, const Stroke& outline,
             const Paint& inside) {
  if (target.empty()) return {};
  EllipseRows rows(target, box, outline.width);
  if (rows.empty()) return {};
  const RowPaint paint(inside, target);
  Bounds area;
  if (outline.width == 1 && !outline.xor_pixels && paint.sets_pixels()) {
    // The common figure, a 1-pixel outline set round a set inside: each row is the
    // outline's pixels left of the core, the core, and the outline's pixels right of
    // it, written straight into the row; the bounds grow once per row. The rows are
    // found in mirrored pairs where the sides allow.
    const i64 last_column = target.width - 1;
    const std::uint32_t pixel = outline.pixel;
    auto draw = [&](i64 y, Span span, Span core) {
      const i64 x0 = std::max<i64>(span.left, 0), x1 = std::min(span.right, last_column);
      if (x0 > x1) return;
      std::uint32_t* line = row_of(target, y);
      if (core.empty()) {
        for (i64 x = x0; x <= x1; ++x) line[x] = pixel;
      } else {
        const i64 c0 = std::max<i64>(core.left, 0), c1 = std::min(core.right, last_column);
        for (i64 x = x0; x < std::min(core.left, x1 + 1); ++x) line[x] = pixel;
        if (c0 <= c1) paint.row(line, y, c0, c1);
        for (i64 x = std::max(core.right + 1, x0); x <= x1; ++x) line[x] = pixel;
      }
      area.add(x0, x1, y);
    };
    if (rows.mirrored()) {
      mirrored_rows(rows.region(), rows.first(), rows.last(), draw);
    } else {
      for (i64 y = rows.first(); y <= rows.last(); ++y) {
        const EllipseRows::Row row = rows.row(y);
        if (!row.span.empty()) draw(y, row.span, row.core);
      }
    }
    return area.rect();
  }
  for (i64 y = rows.first(); y <= rows.last(); ++y) {
    const EllipseRows::Row row = rows.row(y);
    if (!row.core.empty()) paint.span(target, y, row.core.left, row.core.right, area);
    Span pieces[2];
    const int n = outline.width > 0 ? outline_pieces(row, pieces) : 0;
    for (int i = 0; i < n; ++i)
      stroke_span(target, y, pieces[i].left, pieces[i].right, outline, area);
  }
  return area.rect();
}

namespace {

template <typename W>
Rect arc_pixels(const Target& target, EllipseRows& rows, i64 sx, i64 sy, Vec from, Vec to,
                std::uint32_t pixel, bool xor_pixels) {
  const AngleRange<W> range(from, to);
  // Rows above the centre hold directions of 0 to 180 degrees, rows below 180 to 360:
  // a range that reaches no direction of one side skips that side's rows. (A range
  // between two rays on one side reaches the other only through 90 or 270 degrees.)
  const bool upper = range.contains(Vec{0, 1}) || from.y > 0 || to.y > 0;
  const bool lower = range.contains(Vec{0, -1}) || from.y < 0 || to.y < 0;
  // vy = sy - (2y + 1) is >= 0 for y <= (sy - 1) / 2 and <= 0 for y >= (sy - 1) / 2.
  if (!lower) rows.limit(std::numeric_limits<i64>::min(), (sy - 1) >> 1);
  if (!upper) rows.limit(sy >> 1, std::numeric_limits<i64>::max());
  if (rows.empty()) return {};
  Bounds area;
  auto draw = [&](i64 y, Span span, Span core) {
    Span pieces[2];
    const int n = outline_pieces(EllipseRows::Row{span, core}, pieces);
    std::uint32_t* row = row_of(target, y);
    const typename AngleRange<W>::Row directions(range, sy - (2 * y + 1));
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(pieces[i].left, 0);
      const i64 x1 = std::min<i64>(pieces[i].right, target.width - 1);
      for (i64 x = x0; x <= x1; ++x) {
        if (!directions.contains(2 * x + 1 - sx)) continue;
        if (xor_pixels)
          row[x] = xor_pixel(target, row[x], pixel);
        else
          row[x] = pixel;
        area.add(x, x, y);
      }
    }
  };
  if (rows.mirrored()) {
    mirrored_rows(rows.region(), rows.first(), rows.last(), draw);
  } else {
    for (i64 y = rows.first(); y <= rows.last(); ++y) {
      const EllipseRows::Row row = rows.row(y);
      draw(y, row.span, row.core);
    }
  }
  return area.rect();
}

}  // namespace

Rect arc(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline, ArcEnds ends) {
  if (target.empty() || outline.width <= 0) return {};
  EllipseRows rows(target, box, outline.width);
  if (rows.empty()) return {};
  // Doubled coordinates about the box centre, y turned up.
  const Ordered o = order(box);
  const i64 sx = o.l + o.r, sy = o.t + o.b;
  const Vec from = ray_of(start, sx, sy, ends), to = ray_of(end, sx, sy, ends);
  // A pixel's vector has components within 2 * size + |sx| (or |sy|).
  const i64 reach = 2 * i64{std::max(target.width, target.height)} + 2;
  const bool narrow = small(from.x) && small(from.y) && small(to.x) && small(to.y) &&
                      small(std::abs(sx) + reach) && small(std::abs(sy) + reach);
  const Rect drawn =
      narrow ? arc_pixels<i64>(target, rows, sx, sy, from, to, outline.pixel, outline.xor_pixels)
             : arc_pixels<i128>(target, rows, sx, sy, from, to, outline.pixel, outline.xor_pixels);
  if (ends == ArcEnds::rays) return drawn;
  Bounds area;
  add(area, drawn);
  join(target, o, pixel_of(start), from, outline, area);
  if (!same(pixel_of(start), pixel_of(end))) join(target, o, pixel_of(end), to, outline, area);
  return area.rect();
}

Rect set_pixel(const Target& target, int x, int y, std::uint32_t pixel) {
  if (target.empty() || x < 0 || y < 0 || x >= target.width || y >= target.height) return {};
  row_of(target, y)[x] = pixel;
  return Rect{x, y, x + 1, y + 1};
}

// ---- pie -----------------------------------------------------------------------------

namespace {

// The pixel where the ray through `direction` (doubled coordinates about the centre, y
// up) leaves the ellipse of the box: the pixel holding the point where the ray meets
// the ellipse, kept inside the box.
Point2 ray_end(const Ordered& o, Vec direction) {
  if (direction.x == 0 && direction.y == 0) direction = Vec{1, 0};
  const long double a = static_cast<long double>(o.r - o.l),
                    b = static_cast<long double>(o.b - o.t);
  const long double dx = static_cast<long double>(direction.x),
                    dy = static_cast<long double>(direction.y);
  const long double k = 1.0L / std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
  const long double px = (static_cast<long double>(o.l + o.r) + k * dx) / 2;
  const long double py = (static_cast<long double>(o.t + o.b) - k * dy) / 2;
  const i64 x = std::clamp(static_cast<i64>(std::floor(px)), o.l, o.r - 1);
  const i64 y = std::clamp(static_cast<i64>(std::floor(py)), o.t, o.b - 1);
  return Point2{x, y};
}

// A radius from pixel `a` to pixel `b`, both ends drawn. Ends beyond the int range
// (figures far larger than any target) are first brought in along the line.
void radius(const Target& t, Point2 a, Point2 b, const Stroke& stroke, Bounds& area) {
  constexpr i64 reach = i64{1} << 30;
  auto inside = [&](Point2 p) { return std::abs(p.x) < reach && std::abs(p.y) < reach; };
  if (!inside(a) || !inside(b)) {
    // Liang-Barsky against the square of side 2 * reach about the origin.
    const long double dx = static_cast<long double>(b.x - a.x),
                      dy = static_cast<long double>(b.y - a.y);
    long double t0 = 0, t1 = 1;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {
        static_cast<long double>(a.x + reach), static_cast<long double>(reach - a.x),
        static_cast<long double>(a.y + reach), static_cast<long double>(reach - a.y)};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const long double r = q[i] / p[i];
      if (p[i] < 0)
        t0 = std::max(t0, r);
      else
        t1 = std::min(t1, r);
    }
    if (t0 > t1) return;
    const Point2 from{a.x + std::llround(t0 * dx), a.y + std::llround(t0 * dy)};
    b = Point2{a.x + std::llround(t1 * dx), a.y + std::llround(t1 * dy)};
    a = from;
  }
  const P64 pa{a.x, a.y}, pb{b.x, b.y};
  const Ink ink(stroke, t);
  if (stroke.width == 1) {
    thin_segment(t, pa, pb, ink, 0, area);
    if (pb.x >= 0 && pb.y >= 0 && pb.x < t.width && pb.y < t.height) {
      ink.put(&row_of(t, pb.y)[pb.x]);
      area.add(pb.x, pb.x, pb.y);
    }
  } else {
    wide_segment(t, pa, pb, stroke.width, ink, 0, area);
  }
}

// The pixels x0..x1 of row y (vy = sy - (2y + 1)) whose directions lie in the range,
// painted. Whether a direction lies in it depends only on the signs of its cross
// products with the two rays and of its dot product with the first, each linear in x:
// so it can change only next to their roots. The row is split at the pixels about each
// root (wider than rounding can move it) and each piece is asked once.
template <typename W, typename Row>
void pie_inside(const Target& target, i64 y, i64 x0, i64 x1, i64 sx, i64 vy, Vec from, Vec to,
                const Row& directions, const RowPaint& paint, Bounds& area) {
  if (x0 > x1) return;
  i64 splits[2 + 3 * 4];
  int n = 0;
  splits[n++] = x0;
  splits[n++] = x1 + 1;
  // A root of c + k X in X = 2x + 1 - sx, as the pixel x just left of it.
  // Products are formed in W, as for the directions themselves.
  auto root = [&](W c, W k) {
    if (k == 0) return;
    const W q = -c / k;  // toward zero; the pixels about it cover the floor too
    const W x = (q + sx - 1) / 2;
    for (W d = -2; d <= 1; ++d) {
      const W at = x + d;
      if (at > x0 && at <= x1) splits[n++] = static_cast<i64>(at);
    }
  };
  if (vy == 0) {
    // The centre row: its directions turn at the centre alone.
    root(0, 1);
  } else {
    root(static_cast<W>(from.x) * vy, -static_cast<W>(from.y));  // cross(from, v)
    root(static_cast<W>(from.y) * vy, static_cast<W>(from.x));   // dot(from, v)
    root(-static_cast<W>(to.x) * vy, static_cast<W>(to.y));      // cross(v, to)
  }
  for (int i = 1; i < n; ++i)  // a few values, sorted in place
    for (int j = i; j > 0 && splits[j - 1] > splits[j]; --j) std::swap(splits[j - 1], splits[j]);
  n = static_cast<int>(std::unique(splits, splits + n) - splits);
  i64 run = -1;
  for (int i = 0; i + 1 < n; ++i) {
    const bool in = directions.contains(2 * splits[i] + 1 - sx);
    if (in && run < 0) run = splits[i];
    if (!in && run >= 0) {
      paint.span(target, y, run, splits[i] - 1, area);
      run = -1;
    }
  }
  if (run >= 0) paint.span(target, y, run, x1, area);
}

template <typename W>
void pie_pixels(const Target& target, EllipseRows& rows, i64 sx, i64 sy, Vec from, Vec to,
                const Stroke& outline, const Paint& inside, Bounds& area) {
  const AngleRange<W> range(from, to);
  const RowPaint paint(inside, target);
  for (i64 y = rows.first(); y <= rows.last(); ++y) {
    const EllipseRows::Row row = rows.row(y);
    const typename AngleRange<W>::Row directions(range, sy - (2 * y + 1));
    // The inside: the runs of the core whose directions lie in the range.
    if (!row.core.empty() && inside.kind != Paint::Kind::none)
      pie_inside<W>(target, y, std::max<i64>(row.core.left, 0),
                    std::min<i64>(row.core.right, target.width - 1), sx, sy - (2 * y + 1), from, to,
                    directions, paint, area);
    // The outline: the arc's pixels.
    if (outline.width <= 0) continue;
    Span pieces[2];
    const int n = outline_pieces(row, pieces);
    std::uint32_t* line = row_of(target, y);
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(pieces[i].left, 0);
      const i64 x1 = std::min<i64>(pieces[i].right, target.width - 1);
      for (i64 x = x0; x <= x1; ++x) {
        if (!directions.contains(2 * x + 1 - sx)) continue;
        line[x] = outline.pixel;
        area.add(x, x, y);
      }
    }
  }
}

}  // namespace

Rect pie(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline, const Paint& inside, ArcEnds ends) {
  if (target.empty()) return {};
  const Ordered o = order(box);
  if (o.r <= o.l || o.b <= o.t) return {};
  const i64 sx = o.l + o.r, sy = o.t + o.b;
  const Vec from = ray_of(start, sx, sy, ends), to = ray_of(end, sx, sy, ends);
  Bounds area;
  EllipseRows rows(target, box, outline.width);
  if (!rows.empty()) {
    const i64 reach = 2 * i64{std::max(target.width, target.height)} + 2;
    const bool narrow = small(from.x) && small(from.y) && small(to.x) && small(to.y) &&
                        small(std::abs(sx) + reach) && small(std::abs(sy) + reach);
    if (narrow)
      pie_pixels<i64>(target, rows, sx, sy, from, to, outline, inside, area);
    else
      pie_pixels<i128>(target, rows, sx, sy, from, to, outline, inside, area);
  }
  // The two radii, from the centre pixel to where the rays leave the ellipse, or to the
  // end pixels, joined (one when the rays are the same).
  if (outline.width > 0) {
    const Point2 centre{sx >> 1, sy >> 1};
    const bool pixels = ends == ArcEnds::pixels;
    const Point2 first = pixels ? pixel_of(start) : ray_end(o, from);
    const Point2 last = pixels ? pixel_of(end) : ray_end(o, to);
    radius(target, centre, first, outline, area);
    if (!same(last, first)) radius(target, centre, last, outline, area);
    if (pixels) {
      join(target, o, first, from, outline, area);
      if (!same(last, first)) join(target, o, last, to, outline, area);
    }
  }
  return area.rect();
}

}  // namespace plat::raster
