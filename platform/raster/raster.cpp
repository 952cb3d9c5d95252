// The rasterizer's clipping, fills (solid and 8 by 8 pattern) and block copy.
#include "raster/raster.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace plat::raster {

namespace {

using Quad = std::uint32_t __attribute__((vector_size(16)));

// n pixels copied as direct colours, their top bytes cleared: eight a step, as fast as
// a plain copy (the two never overlap: they lie in different bitmaps).
void copy_colours(std::uint32_t* __restrict to, const std::uint32_t* __restrict from,
                  std::size_t n) {
  const Quad mask = {colour_mask, colour_mask, colour_mask, colour_mask};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Quad a, b;
    std::memcpy(&a, from + i, sizeof a);
    std::memcpy(&b, from + i + 4, sizeof b);
    a &= mask;
    b &= mask;
    std::memcpy(to + i, &a, sizeof a);
    std::memcpy(to + i + 4, &b, sizeof b);
  }
  for (; i < n; ++i) to[i] = from[i] & colour_mask;
}

// n pixels of an indexed source into an indexed target of other index pixels: each
// indexed pixel takes the target's value of its index, or its colour alone when the
// target has no such index.
void copy_reindexed(std::uint32_t* to, const std::uint32_t* from, std::size_t n,
                    const Target& target) {
  const unsigned count = static_cast<unsigned>(target.index_count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = from[i];
    to[i] =
        has_index(p) && index_of(p) < count ? target.index_pixels[index_of(p)] : p & colour_mask;
  }
}

// How a copy moves its rows from one target to another.
enum class Carry { as_they_are, colours, reindexed };

Carry carry_between(const Target& target, const Target& source) {
  if (!target.indexed() && !source.indexed()) return Carry::as_they_are;
  if (!target.indexed() || !source.indexed()) return Carry::colours;
  const bool same = target.index_count == source.index_count &&
                    std::equal(source.index_pixels, source.index_pixels + source.index_count,
                               target.index_pixels);
  return same ? Carry::as_they_are : Carry::reindexed;
}

}  // namespace

bool clip(const Target& target, Rect& rect) {
  if (target.empty()) return false;
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, target.width);
  rect.bottom = std::min(rect.bottom, target.height);
  return rect.left < rect.right && rect.top < rect.bottom;
}

void fill_solid(const Target& target, Rect rect, std::uint32_t pixel) {
  if (!clip(target, rect)) return;
  // The way each row is written depends on its width alone, so it is chosen once.
  const int width = rect.right - rect.left;
  int rows = rect.bottom - rect.top;
  const std::ptrdiff_t stride = target.stride;
  std::uint32_t* row = target.pixels + rect.top * stride + rect.left;
  if (width == stride) {
    // Whole rows of the bitmap lie one after the other: one fill.
    fill_pixels(row, static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), pixel);
  } else if (width >= 1024) {
    // Long rows go to the C library's fill, which uses the widest stores there are.
    for (; rows > 0; --rows, row += stride)
      fill_pixels(row, static_cast<std::size_t>(width), pixel);
  } else if (width >= 16) {
    // Rows of a few hundred bytes: sixteen pixels a step in the loop itself, where a
    // call per row would cost as much as its stores; the last four overlap.
    using Quad = std::uint32_t __attribute__((vector_size(16)));
    const Quad quad = {pixel, pixel, pixel, pixel};
    for (; rows > 0; --rows, row += stride) {
      int x = 0;
      for (; x + 16 <= width; x += 16) {
        std::memcpy(row + x, &quad, sizeof quad);
        std::memcpy(row + x + 4, &quad, sizeof quad);
        std::memcpy(row + x + 8, &quad, sizeof quad);
        std::memcpy(row + x + 12, &quad, sizeof quad);
      }
      for (; x + 4 <= width; x += 4) std::memcpy(row + x, &quad, sizeof quad);
      std::memcpy(row + width - 4, &quad, sizeof quad);
    }
  } else if (width >= 4) {
    // Four pixels a store, the last four overlapping the ones before.
    using Quad = std::uint32_t __attribute__((vector_size(16)));
    const Quad quad = {pixel, pixel, pixel, pixel};
    for (; rows > 0; --rows, row += stride) {
      for (int x = 0; x + 4 <= width; x += 4) std::memcpy(row + x, &quad, sizeof quad);
      std::memcpy(row + width - 4, &quad, sizeof quad);
    }
  } else {
    for (; rows > 0; --rows, row += stride)
      for (int x = 0; x < width; ++x) row[x] = pixel;
  }
}

void fill_pattern(const Target& target, Rect rect, const std::uint8_t rows[8], std::uint32_t zero,
                  std::uint32_t one) {
  if (!clip(target, rect)) return;
  // The eight pixels of each pattern row, written along the row in their phase; a
  // pattern whose rows are all alike needs only one, and one of a single colour is a
  // plain run.
  std::uint32_t cycles[8][8];
  const bool alike = std::all_of(rows + 1, rows + 8, [&](std::uint8_t r) { return r == rows[0]; });
  if (alike && (rows[0] == 0x00 || rows[0] == 0xFF || zero == one)) {
    fill_solid(target, rect, rows[0] == 0xFF ? one : zero);
    return;
  }
  // Target row y is device row y + target.y, column x device column x + target.x.
  const int distinct = alike ? 1 : std::min(8, rect.bottom - rect.top);
  for (int k = 0; k < distinct; ++k) {
    const int r = alike ? 0 : (rect.top + k + target.y) & 7;
    for (int i = 0; i < 8; ++i)
      cycles[r][i] = (rows[r] >> (7 - ((i + target.x) & 7))) & 1 ? one : zero;
  }
  for (int y = rect.top; y < rect.bottom; ++y)
    paint_row(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride, rect.left, rect.right,
              cycles[alike ? 0 : (y + target.y) & 7]);
}

Rect copy(const Target& target, std::int64_t x, std::int64_t y, int width, int height,
          const Target& source, std::int64_t sx, std::int64_t sy) {
  if (target.empty() || source.empty() || width <= 0 || height <= 0) return {};
  // Work in 64 bits: offsets and sizes may be anywhere in twice the int range.
  long long tx0 = x, ty0 = y, sx0 = sx, sy0 = sy, w = width, h = height;
  // Clip against the source.
  if (sx0 < 0) {
    tx0 -= sx0;
    w += sx0;
    sx0 = 0;
  }
  if (sy0 < 0) {
    ty0 -= sy0;
    h += sy0;
    sy0 = 0;
  }
  w = std::min(w, source.width - sx0);
  h = std::min(h, source.height - sy0);
  // Clip against the target.
  if (tx0 < 0) {
    sx0 -= tx0;
    w += tx0;
    tx0 = 0;
  }
  if (ty0 < 0) {
    sy0 -= ty0;
    h += ty0;
    ty0 = 0;
  }
  w = std::min(w, target.width - tx0);
  h = std::min(h, target.height - ty0);
  if (w <= 0 || h <= 0) return {};
  const auto bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
  auto row_of = [](const Target& t, long long px, long long py) {
    return t.pixels + py * t.stride + px;
  };
  // Targets of different kinds lie in different bitmaps, so their rows never overlap.
  const Carry carry = carry_between(target, source);
  if (carry != Carry::as_they_are) {
    for (long long r = 0; r < h; ++r) {
      std::uint32_t* to = row_of(target, tx0, ty0 + r);
      const std::uint32_t* from = row_of(source, sx0, sy0 + r);
      if (carry == Carry::colours)
        copy_colours(to, from, static_cast<std::size_t>(w));
      else
        copy_reindexed(to, from, static_cast<std::size_t>(w), target);
    }
  } else if (target.pixels == source.pixels && ty0 > sy0) {
    // Rows in the order that is safe when source and target are the same bitmap.
    for (long long r = h - 1; r >= 0; --r)
      std::memmove(row_of(target, tx0, ty0 + r), row_of(source, sx0, sy0 + r), bytes);
  } else {
    for (long long r = 0; r < h; ++r)
      std::memmove(row_of(target, tx0, ty0 + r), row_of(source, sx0, sy0 + r), bytes);
  }
  return Rect{static_cast<int>(tx0), static_cast<int>(ty0), static_cast<int>(tx0 + w),
              static_cast<int>(ty0 + h)};
}

}  // namespace plat::raster
