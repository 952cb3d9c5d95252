// The rasterizer's flood fill (the 4-connected area bounded by a border colour, run by
// run with a capped list of the runs still to scan), spans painted with a figure's
// paint, and the reading of single pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/raster.h"

namespace plat::raster {

void paint_span(const Target& target, const Paint& paint, int y, int x0, int x1) {
  const Rect row{x0, y, x1, y + 1};
  switch (paint.kind) {
    case Paint::Kind::none:
      break;
    case Paint::Kind::solid:
      fill_solid(target, row, paint.zero);
      break;
    case Paint::Kind::pattern:
      fill_pattern(target, row, paint.rows, paint.zero, paint.one);
      break;
  }
}

bool get_stored_pixel(const Target& target, int x, int y, std::uint32_t& pixel) {
  if (target.empty() || x < 0 || y < 0 || x >= target.width || y >= target.height) return false;
  pixel = target.pixels[static_cast<std::ptrdiff_t>(y) * target.stride + x];
  return true;
}

bool get_pixel(const Target& target, int x, int y, std::uint32_t& pixel) {
  if (!get_stored_pixel(target, x, y, pixel)) return false;
  pixel &= colour_mask;
  return true;
}

namespace {

// The pixels the search has taken, one bit each, over the limit's rectangle.
class Taken {
 public:
  explicit Taken(const Rect& limit)
      : limit_(limit), width_(limit.right - limit.left), bits_((pixels(limit) + 63) / 64) {}
  bool test(int x, int y) const {
    const std::size_t i = index(x, y);
    return (bits_[i >> 6] >> (i & 63)) & 1;
  }
  void set(int x, int y) {
    const std::size_t i = index(x, y);
    bits_[i >> 6] |= std::uint64_t{1} << (i & 63);
  }

 private:
  static std::size_t pixels(const Rect& r) {
    return static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(r.bottom - r.top);
  }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y - limit_.top) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x - limit_.left);
  }
  Rect limit_;
  int width_;
  std::vector<std::uint64_t> bits_;
};

// A run of the row `y` still to scan, columns left..right, found from the row y - dy
// (its parent), whose columns left..right are already taken.
struct Pending {
  int y, left, right, dy;
};

}  // namespace

FloodResult flood_fill(const Target& target, const Rect& limit, int x, int y, std::uint32_t border,
                       const Paint& paint, int max_pending) {
  Rect area = limit;
  if (!clip(target, area) || x < area.left || x >= area.right || y < area.top || y >= area.bottom)
    return {};
  // The border is its colour, or on an indexed target an index (the index and its
  // colour: an indexed pixel's colour is always its index's).
  const std::uint32_t compared = target.indexed() && has_index(border) ? ~0u : colour_mask;
  border &= compared;
  auto pixel = [&](int px, int py) {
    return target.pixels[static_cast<std::ptrdiff_t>(py) * target.stride + px] & compared;
  };
  if (pixel(x, y) == border || paint.kind == Paint::Kind::none) return {};

  Taken taken(area);
  auto open = [&](int px, int py) { return pixel(px, py) != border && !taken.test(px, py); };
  int top = y, bottom = y, left = x, right = x;
  // Takes and paints the run through (px, py), an open pixel, and returns its ends.
  auto take = [&](int px, int py, int& a, int& b) {
    a = px;
    while (a > area.left && open(a - 1, py)) --a;
    b = px;
    while (b + 1 < area.right && open(b + 1, py)) ++b;
    for (int i = a; i <= b; ++i) taken.set(i, py);
    // Painted at once: a taken pixel is never read again, so what the paint puts there
    // (the border colour too) cannot stop or reopen the search.
    paint_span(target, paint, py, a, b + 1);
    left = std::min(left, a);
    right = std::max(right, b);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  };

  std::vector<Pending> pending;
  pending.reserve(static_cast<std::size_t>(std::min(max_pending, 256)));
  bool complete = true;
  // A run waiting in the list may have been taken meanwhile from another side (in a
  // grid of dots most are): when the list is full, those with no open pixel left go,
  // and only a list still three quarters full has run out.
  auto compact = [&] {
    const auto stale = [&](const Pending& p) {
      for (int i = std::max(p.left, area.left); i <= std::min(p.right, area.right - 1); ++i)
        if (open(i, p.y)) return false;
      return true;
    };
    pending.erase(std::remove_if(pending.begin(), pending.end(), stale), pending.end());
    return static_cast<int>(pending.size()) < max_pending - max_pending / 4;
  };
  auto push = [&](int py, int a, int b, int dy) {
    if (py < area.top || py >= area.bottom || a > b) return;
    if (static_cast<int>(pending.size()) >= max_pending && !compact()) {
      complete = false;
      return;
    }
    pending.push_back(Pending{py, a, b, dy});
  };

  int a, b;
  take(x, y, a, b);
  push(y - 1, a, b, -1);
  push(y + 1, a, b, 1);
  while (complete && !pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    for (int px = p.left; px <= p.right && complete; ++px) {
      if (!open(px, p.y)) continue;
      take(px, p.y, a, b);
      // Onward, and back into the parent row where the run reaches past the parent (the
      // parent's run was whole, so the columns just beside it are closed).
      push(p.y + p.dy, a, b, p.dy);
      push(p.y - p.dy, a, p.left - 2, -p.dy);
      push(p.y - p.dy, p.right + 2, b, -p.dy);
      px = b;
    }
  }
  return FloodResult{Rect{left, top, right + 1, bottom + 1}, complete};
}

}  // namespace plat::raster
