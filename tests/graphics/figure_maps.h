// The library's pictures as pixel maps, one character per pixel, for the tests that
// draw through graphics.h: the backing page, and the window's surface copied out
// through a memory context (a block copy reads the source's own pixels, whatever
// viewport it holds).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspect.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace support {

using Lines = std::vector<std::string>;
// The w by h pixels of the page from (x0, y0), each given its symbol (symbol_of maps a
// pixel value to a character). Each pixel's colour is read without the palette entry
// that a page of the classic screen keeps in its top byte.
template <typename Symbol>
Lines page_map(int x0, int y0, int w, int h, Symbol symbol_of) {
  const plat::Bitmap* b = inspect::window().pagebitmap;
  Lines map;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += symbol_of(b->pixels[y * b->width + x] & 0x00FFFFFFu);
    map.push_back(row);
  }
  return map;
}

// The same pixels of the window's surface.
template <typename Symbol>
Lines window_map(int x0, int y0, int w, int h, Symbol symbol_of) {
  plat::Dc* dc = plat::create_compatible_dc(inspect::window().windowdc);
  plat::Bitmap* copy = plat::create_compatible_bitmap(dc, w, h);
  plat::Object* old = plat::select_object(dc, copy);
  plat::bit_blt(dc, 0, 0, w, h, inspect::window().windowdc, x0, y0);
  Lines map;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += symbol_of(copy->pixels[y * w + x]);
    map.push_back(row);
  }
  plat::select_object(dc, old);
  plat::delete_dc(dc);
  plat::delete_object(copy);
  return map;
}

}  // namespace support
