// Pixel maps of eight colours for the tests of blocks of pixels: one character per
// pixel, for the colours whose 24 bits combine into each other under xor, or, and and
// not, so that every raster operation on them gives one of them again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support::pixel_maps {

using Lines = std::vector<std::string>;

struct Named {
  char symbol;
  std::uint32_t rgb;
};
inline constexpr Named legend[] = {
    {'.', 0x000000}, {'B', 0x0000FF}, {'G', 0x00FF00}, {'C', 0x00FFFF},
    {'R', 0xFF0000}, {'M', 0xFF00FF}, {'Y', 0xFFFF00}, {'W', 0xFFFFFF},
};

// '?' for a pixel of any other value.
inline char symbol_of(std::uint32_t pixel) {
  for (const Named& n : legend)
    if (n.rgb == pixel) return n.symbol;
  return '?';
}

// `missing` for a symbol outside the legend.
inline std::uint32_t pixel_of(char symbol, std::uint32_t missing) {
  for (const Named& n : legend)
    if (n.symbol == symbol) return n.rgb;
  return missing;
}

// The w by h pixels at (x0, y0) of rows of `stride` pixels.
inline Lines map_of(const std::uint32_t* pixels, int stride, int x0, int y0, int w, int h) {
  Lines map;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += symbol_of(pixels[y * stride + x]);
    map.push_back(row);
  }
  return map;
}

}  // namespace support::pixel_maps
