// Pixel maps of the eight colours (pixel_maps.h) for the tests of pages and images:
// drawn with putpixel, and read from a page, from the window or from a getimage buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics.h"
#include "pixel_maps.h"
#include "platform/platform.h"

namespace pagemaps {

using support::pixel_maps::Lines;
using support::pixel_maps::map_of;

// The colour numbers of the eight colours of the pixel maps' legend.
inline int colour_of(char symbol) {
  const struct {
    char symbol;
    int colour;
  } numbers[] = {{'.', BLACK}, {'B', BLUE},    {'G', GREEN},  {'C', CYAN},
                 {'R', RED},   {'M', MAGENTA}, {'Y', YELLOW}, {'W', WHITE}};
  for (const auto& n : numbers)
    if (n.symbol == symbol) return n.colour;
  return -1;
}

// Draws the map with putpixel, its top left pixel at (x, y).
inline void paint(int x, int y, const Lines& map) {
  for (int r = 0; r < static_cast<int>(map.size()); ++r)
    for (int c = 0; c < static_cast<int>(map[r].size()); ++c)
      if (const int colour = colour_of(map[r][c]); colour >= 0) putpixel(x + c, y + r, colour);
}

inline Lines bitmap_map(const plat::Bitmap* b, int x, int y, int w, int h) {
  return map_of(b->pixels.data(), b->width, x, y, w, h);
}

// What the window surface shows, copied out through a memory context.
inline Lines window_map(plat::Dc* windowdc, int x, int y, int w, int h) {
  plat::Dc* dc = plat::create_compatible_dc(windowdc);
  plat::Bitmap* copy = plat::create_compatible_bitmap(dc, w, h);
  plat::Object* old = plat::select_object(dc, copy);
  plat::bit_blt(dc, 0, 0, w, h, windowdc, x, y);
  Lines map = bitmap_map(copy, 0, 0, w, h);
  plat::select_object(dc, old);
  plat::delete_dc(dc);
  plat::delete_object(copy);
  return map;
}

// The pixels of a getimage buffer: its two 32-bit ints (width, height), then the rows.
inline Lines buffer_map(const void* buffer) {
  std::int32_t size[2];
  std::memcpy(size, buffer, sizeof size);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size[0]) * size[1]);
  std::memcpy(pixels.data(), static_cast<const char*>(buffer) + sizeof size,
              pixels.size() * sizeof(std::uint32_t));
  return map_of(pixels.data(), size[0], 0, 0, size[0], size[1]);
}

}  // namespace pagemaps
