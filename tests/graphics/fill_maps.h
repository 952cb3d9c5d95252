// The library's pictures as pixel maps for the filled figures' tests, which draw through graphics.h
// on the headless backend: a fresh window for the test's process, and the page and the window
// surface read back as rows of symbols, one per pixel, from a legend of colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "figure_maps.h"
#include "graphics.h"
#include "inspect.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace page_maps {

using Lines = std::vector<std::string>;

struct Named {
  char symbol;
  std::uint32_t rgb;
};
using Legend = std::span<const Named>;

// The legend's symbol for a pixel value; '?' for any other.
inline char symbol_of(Legend legend, std::uint32_t rgb) {
  for (const Named& n : legend)
    if (n.rgb == rgb) return n.symbol;
  return '?';
}

// Opens a width by height window on a 320 by 240 headless screen. The library's state
// lives as long as the process: CTest runs each case alone, and a second case in one
// process is skipped.
inline void open_window(int width, int height) {
  if (inspect::window().window != nullptr)
    GTEST_SKIP() << "needs a process of its own (run it through ctest)";
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", "320x240", 1);
  unsetenv("BGI_SCRIPT");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", width, height);
  ASSERT_NE(inspect::window().windowdc, nullptr);
  ASSERT_NE(inspect::window().pagedc, nullptr);
}

inline Lines page_map(Legend legend, int x0, int y0, int w, int h) {
  return support::page_map(x0, y0, w, h,
                           [legend](std::uint32_t rgb) { return symbol_of(legend, rgb); });
}

inline Lines window_map(Legend legend, int x0, int y0, int w, int h) {
  return support::window_map(x0, y0, w, h,
                             [legend](std::uint32_t rgb) { return symbol_of(legend, rgb); });
}

// The page's pixels at (x, y), w by h, after checking that the window shows exactly
// the same.
inline Lines shown(Legend legend, int x, int y, int w, int h) {
  Lines page = page_map(legend, x, y, w, h);
  EXPECT_EQ(window_map(legend, x, y, w, h), page) << "the window differs from the page";
  return page;
}

}  // namespace page_maps
