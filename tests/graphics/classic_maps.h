// The two profiles' pictures as pixel maps, for the tests of the classic screen: a
// window of either profile opened for the test's process, and the page read back with
// one symbol for each colour of the classic screen's 16 (and of the window's own that
// the tests draw in).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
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

// A row of a table of cases (a struct with a `name`) run in one profile, for the tables
// whose every row runs in both: the instances, each one's name and how gtest prints it.
template <typename Row>
struct InProfile {
  const Row* row;
  Profile profile;
};
template <typename Row, std::size_t n>
std::vector<InProfile<Row>> in_both_profiles(const Row (&rows)[n]) {
  std::vector<InProfile<Row>> all;
  for (const Row& r : rows)
    for (const Profile p : {Profile::window, Profile::classic}) all.push_back({&r, p});
  return all;
}
template <typename Row>
std::string case_name(const ::testing::TestParamInfo<InProfile<Row>>& info) {
  return std::string(info.param.row->name) + "_" + name_of(info.param.profile);
}
template <typename Row>
void PrintTo(const InProfile<Row>& c, std::ostream* os) {
  *os << c.row->name << " " << name_of(c.profile);
}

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

// Opens the window as a program of the profile opens it: DETECT, with the classic
// three arguments or with five (0 by 0). The caller points the backend at its script.
inline void open_as_program(Profile profile) {
  int driver = DETECT, mode = 0;
  if (profile == Profile::classic)
    initgraph(&driver, &mode, "");
  else
    initgraph(&driver, &mode, "", 0, 0);
}

// The page's pixels at (x, y), w by h, after checking that the window shows the same.
inline Lines shown(int x, int y, int w, int h) { return page_maps::shown(legend, x, y, w, h); }

// The page's pixel at (x, y): its colour, without the palette entry that the classic
// screen's page keeps in the top byte.
inline std::uint32_t pixel(int x, int y) {
  const plat::Bitmap* b = inspect::window().pagebitmap;
  return b->pixels[y * b->width + x] & 0x00FFFFFFu;
}

}  // namespace classic_maps
