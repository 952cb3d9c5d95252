// The rasterizer's indexed targets as a whole: the pixels of the indices whose colour
// changed rewritten (a palette animated), and every pixel's index given a new meaning
// or dropped (a palette bound anew, or let go).
#include <algorithm>
#include <cstring>

#include "raster/raster.h"

namespace plat::raster {

namespace {

using Quad = std::uint32_t __attribute__((vector_size(16)));

// Calls fn(row, n) for each row of the target (one run when its rows lie one after the
// other).
template <typename Fn>
void each_run(const Target& t, Fn&& fn) {
  if (t.stride == t.width) {
    fn(t.pixels, static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    return;
  }
  for (int y = 0; y < t.height; ++y)
    fn(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, static_cast<std::size_t>(t.width));
}

// The pixels of one index take `fresh`: four pixels a step, compared and chosen in
// registers (the common case: a background colour or one palette entry changed).
void recolour_one(std::uint32_t* p, std::size_t n, std::uint32_t top, std::uint32_t fresh) {
  const Quad tops = {top, top, top, top};
  const Quad value = {fresh, fresh, fresh, fresh};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Quad v;
    std::memcpy(&v, p + i, sizeof v);
    const Quad same = (Quad)((v >> 24) == tops);  // all ones where the index is this one
    v = (value & same) | (v & ~same);
    std::memcpy(p + i, &v, sizeof v);
  }
  for (; i < n; ++i)
    if ((p[i] >> 24) == top) p[i] = fresh;
}

// Each pixel through two tables of its top byte: what it keeps of itself, and what is
// added to that: (p & keep[t]) | add[t].
void through_tables(std::uint32_t* p, std::size_t n, const std::uint32_t keep[256],
                    const std::uint32_t add[256]) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t v = p[i], top = v >> 24;
    p[i] = (v & keep[top]) | add[top];
  }
}

}  // namespace

void recolour(const Target& target, const unsigned* changed, int count) {
  if (target.empty() || !target.indexed() || changed == nullptr || count <= 0) return;
  if (count == 1) {
    const unsigned index = changed[0];
    const std::uint32_t fresh = target.index_pixels[index];
    each_run(target,
             [&](std::uint32_t* p, std::size_t n) { recolour_one(p, n, 0x80u | index, fresh); });
    return;
  }
  // Several at once: one pass through tables of the top byte.
  std::uint32_t keep[256], add[256] = {};
  std::fill_n(keep, 256, ~0u);
  for (int i = 0; i < count; ++i) {
    keep[0x80u | changed[i]] = 0;
    add[0x80u | changed[i]] = target.index_pixels[changed[i]];
  }
  each_run(target, [&](std::uint32_t* p, std::size_t n) { through_tables(p, n, keep, add); });
}

void reindex(const Target& target) {
  if (target.empty()) return;
  std::uint32_t keep[256], add[256] = {};
  std::fill_n(keep, 256, colour_mask);
  for (int i = 0; target.indexed() && i < target.index_count; ++i) {
    keep[0x80u | static_cast<unsigned>(i)] = 0;
    add[0x80u | static_cast<unsigned>(i)] = target.index_pixels[i];
  }
  each_run(target, [&](std::uint32_t* p, std::size_t n) { through_tables(p, n, keep, add); });
}

}  // namespace plat::raster
