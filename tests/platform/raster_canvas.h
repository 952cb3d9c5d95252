// Pixel maps of the rasterizer's tests: a small canvas whose rows carry a margin that
// catches writes past their end, the symbols of its pixel values, and the check of the
// area a figure reports.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace raster_test {

using plat::Point;
using plat::Rect;
using plat::WidePoint;
using plat::WideRect;
using plat::raster::Paint;
using plat::raster::Stroke;
using plat::raster::Target;
using Lines = std::vector<std::string>;

// '.' the background, '#' the stroke, 'o' a solid inside or a pattern's 0 bits, '-' a
// pattern's 1 bits.
constexpr std::uint32_t background = 0x000000, ink = 0xFFFFFF, fill = 0x00FF00, clear = 0x0000FF;

inline char symbol_of(std::uint32_t p) {
  switch (p) {
    case background: return '.';
    case ink: return '#';
    case fill: return 'o';
    case clear: return '-';
  }
  return '?';
}

// A small bitmap with a stride wider than its rows, so that writes past a row's end
// show up as '?' in the margin check.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_((width + 3) * height, background) {
    for (int y = 0; y < height; ++y)
      for (int x = width; x < width + 3; ++x) pixels_[y * (width + 3) + x] = margin;
  }
  Target target() { return Target{pixels_.data(), width_, height_, width_ + 3}; }
  std::uint32_t& at(int x, int y) { return pixels_[y * (width_ + 3) + x]; }
  std::uint32_t at(int x, int y) const { return pixels_[y * (width_ + 3) + x]; }
  int width() const { return width_; }
  int height() const { return height_; }
  Lines map() const {
    Lines lines;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) row += symbol_of(pixels_[y * (width_ + 3) + x]);
      lines.push_back(row);
    }
    return lines;
  }
  bool margins_intact() const {
    for (int y = 0; y < height_; ++y)
      for (int x = width_; x < width_ + 3; ++x)
        if (pixels_[y * (width_ + 3) + x] != margin) return false;
    return true;
  }

 private:
  static constexpr std::uint32_t margin = 0x123456;
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

inline Canvas canvas_for(const Lines& expected) {
  return Canvas(static_cast<int>(expected.at(0).size()), static_cast<int>(expected.size()));
}

// The bounding box of the non-background pixels of a map (what a figure reports).
inline Rect drawn_area(const Lines& map) {
  Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < static_cast<int>(map.size()); ++y)
    for (int x = 0; x < static_cast<int>(map[y].size()); ++x)
      if (map[y][x] != '.') {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r.left == INT_MAX ? Rect{} : r;
}

inline void expect_area(const Rect& got, const Lines& map) {
  const Rect want = drawn_area(map);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

}  // namespace raster_test
