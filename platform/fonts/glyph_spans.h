// The span of a rendered glyph's row (Glyph::spans): all of the row's nonzero
// coverage, widened over zero coverage to one whole group of columns, or to the glyph's
// whole width when it is narrower.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/fonts.h"

namespace plat {

inline void find_span(Glyph& g, int y) {
  const std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
  int l = 0, r = g.width;
  while (l < r && out[l] == 0) ++l;
  while (r > l && out[r - 1] == 0) --r;
  if (l == r) return;
  if (r - l < Glyph::group) {
    r = std::min(g.width, l + Glyph::group);
    l = std::max(0, r - Glyph::group);
  }
  g.spans[static_cast<std::size_t>(y)] = Span{l, r - l};
}

}  // namespace plat
