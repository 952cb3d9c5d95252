// Pixel maps for the tests of pages and images: one character per pixel, by a legend of
// the eight colours whose 24 bits combine into each other (so every raster operation
// gives one of them), read from a page, from the window, or from a getimage buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics.h"
#include "platform/platform.h"

namespace pagemaps {

using Lines = std::vector<std::string>;

struct Named {
  char symbol;
  int colour;  // its colour number
  std::uint32_t rgb;
};
inline constexpr Named legend[] = {
    {'.', BLACK, 0x000000}, {'B', BLUE, 0x0000FF},    {'G', GREEN, 0x00FF00},
    {'C', CYAN, 0x00FFFF},  {'R', RED, 0xFF0000},     {'M', MAGENTA, 0xFF00FF},
    {'Y', YELLOW, 0xFFFF00}, {'W', WHITE, 0xFFFFFF},
};

// '?' for a pixel of any other value.
inline char symbol_of(std::uint32_t pixel) {
  for (const Named& n : legend)
    if (n.rgb == pixel) return n.symbol;
  return '?';
}

// Draws the map with putpixel, its top left pixel at (x, y).
inline void paint(int x, int y, const Lines& map) {
  for (int r = 0; r < static_cast<int>(map.size()); ++r)
    for (int c = 0; c < static_cast<int>(map[r].size()); ++c)
      for (const Named& n : legend)
        if (n.symbol == map[r][c]) putpixel(x + c, y + r, n.colour);
}

inline Lines pixels_map(const std::uint32_t* pixels, int stride, int x0, int y0, int w, int h) {
  Lines map;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += symbol_of(pixels[y * stride + x]);
    map.push_back(row);
  }
  return map;
}

inline Lines bitmap_map(const plat::Bitmap* b, int x, int y, int w, int h) {
  return pixels_map(b->pixels.data(), b->width, x, y, w, h);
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
  return pixels_map(pixels.data(), size[0], 0, 0, size[0], size[1]);
}

}  // namespace pagemaps
