// What a surface that changes size keeps: the part of the old pixels that fits in the
// new surface, its top left corner in the new one's. The window held in memory, the SDL
// backend's own surface above scale 1 and the win32 backend's DIB section keep their
// pixels this way across a resize.
#pragma once

#include <algorithm>
#include <cstddef>

#include "backend.h"

namespace plat::backend {

// Copies the columns and rows that both surfaces have, from `from` into `to` at the
// same positions (each row by its own surface's stride); the rest of `to` stays as it
// is. Nothing when either has no pixels.
inline void copy_what_fits(const Surface& from, const Surface& to) {
  if (!from.pixels || !to.pixels) return;
  const int columns = std::min(from.width, to.width);
  const int rows = std::min(from.height, to.height);
  if (columns <= 0) return;
  for (int y = 0; y < rows; ++y)
    std::copy_n(from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride, columns,
                to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride);
}

}  // namespace plat::backend
