// The rasterizer: the pixel rules on 32-bit bitmaps (0x00RRGGBB, top-down rows).
// Every operation clips to the target before any per-pixel work, so any int argument
// costs only what its visible pixels cost and nothing is written outside the target.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace plat::raster {

struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

// Clips `rect` to the target; false when nothing of it is visible.
bool clip(const Target& target, Rect& rect);

// Columns left..right-1, rows top..bottom-1.
void fill_solid(const Target& target, Rect rect, std::uint32_t pixel);

// Pixel (x, y) takes bit 7 - (x mod 8) of rows[y mod 8], aligned to the target's
// origin: a 0 bit is painted `zero`, a 1 bit `one`.
void fill_pattern(const Target& target, Rect rect, const std::uint8_t rows[8],
                  std::uint32_t zero, std::uint32_t one);

// Copies the w by h block at (sx, sy) of `source` to (x, y) of `target`, only where
// both the source block and the target block lie inside their bitmaps. Returns the
// target area written (empty when nothing was).
Rect copy(const Target& target, int x, int y, int width, int height, const Target& source,
          int sx, int sy);

}  // namespace plat::raster
