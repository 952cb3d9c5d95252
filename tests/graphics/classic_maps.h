// The two profiles' pictures as pixel maps, for the tests of the classic screen: a
// window of either profile opened for the test's process, and the page read back with
// one symbol for each colour of the classic screen's 16 (and of the window's own that
// the tests draw in).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fill_maps.h"
#include "graphics.h"
#include "inspect.h"
#include "platform/platform.h"

namespace classic_maps {

using bgi::Profile;
using bgi::ProfileSetting;
using page_maps::Lines;
namespace inspect = bgi::inspect;

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return plat::rgb(r, g, b); }

// The 16 colours of the classic screen by colour number, as its default palette shows
// them.
constexpr std::uint32_t vga[16] = {
    rgb(0, 0, 0),     rgb(0, 0, 170),    rgb(0, 170, 0),    rgb(0, 170, 170),
    rgb(170, 0, 0),   rgb(170, 0, 170),  rgb(170, 85, 0),   rgb(170, 170, 170),
    rgb(85, 85, 85),  rgb(85, 85, 255),  rgb(85, 255, 85),  rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255), rgb(255, 255, 85), rgb(255, 255, 255),
};

// '.' black, '#' white, and a letter for the others the tests draw in: the VGA blue,
// green, red, yellow and light grey, and the window's own pure blue, green and red.
constexpr page_maps::Named legend[] = {
    {'.', vga[BLACK]},     {'#', vga[WHITE]},       {'b', vga[BLUE]},
    {'g', vga[GREEN]},     {'r', vga[RED]},         {'y', vga[YELLOW]},
    {'l', vga[LIGHTGRAY]}, {'B', rgb(0, 0, 255)},   {'G', rgb(0, 255, 0)},
    {'R', rgb(255, 0, 0)}, {'Y', rgb(255, 255, 0)}, {'L', rgb(211, 211, 211)},
};

inline const char* name_of(Profile p) { return p == Profile::classic ? "classic" : "window"; }

// Opens a width by height window of the profile on a 320 by 240 headless screen,
// through the five-argument initgraph with BGI_PROFILE as the program's start would
// have read it. The library's state lives as long as the process: CTest runs each case
// alone, and a second case in one process is skipped.
inline void open_window(Profile profile, int width, int height) {
  if (inspect::window().window != nullptr)
    GTEST_SKIP() << "needs a process of its own (run it through ctest)";
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", "320x240", 1);
  unsetenv("BGI_SCRIPT");
  inspect::setprofilesetting(profile == Profile::classic ? ProfileSetting::classic
                                                         : ProfileSetting::window);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", width, height);
  ASSERT_NE(inspect::window().pagedc, nullptr);
  ASSERT_EQ(inspect::opening().profile, profile);
}

// The page's pixels at (x, y), w by h, after checking that the window shows the same.
inline Lines shown(int x, int y, int w, int h) { return page_maps::shown(legend, x, y, w, h); }

// The page's pixel at (x, y).
inline std::uint32_t pixel(int x, int y) {
  const plat::Bitmap* b = inspect::window().pagebitmap;
  return b->pixels[y * b->width + x];
}

}  // namespace classic_maps
