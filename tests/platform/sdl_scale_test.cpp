// The SDL backend's whole-number scale without a display: BGI_SCALE's values, the
// factor that `auto` picks for a desktop and a window, the nearest-neighbour copy, and
// how a program ends on a bad value (and the headless backend ignores it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "backends/common/scale.h"
#include "child_process.h"
#include "pixel_maps.h"
#include "temp_dir.h"

namespace {

using plat::backend::Area;
using plat::backend::auto_scale;
using plat::backend::divide_down;
using plat::backend::parse_scale;
using plat::backend::scale_area;
using plat::backend::ScaleSetting;
using plat::backend::Surface;
using support::pixel_maps::Lines;
using namespace std::chrono_literals;

TEST(SdlScale, SettingValues) {
  struct Case {
    const char* value;
    std::optional<ScaleSetting> setting;
  };
  const Case cases[] = {
      {nullptr, ScaleSetting{false, 1}},
      {"", ScaleSetting{false, 1}},  // empty is unset
      {"1", ScaleSetting{false, 1}},
      {"2", ScaleSetting{false, 2}},
      {"5", ScaleSetting{false, 5}},
      {"8", ScaleSetting{false, 8}},
      {"auto", ScaleSetting{true, 1}},
      {"0", std::nullopt},
      {"9", std::nullopt},
      {"10", std::nullopt},
      {"-1", std::nullopt},
      {"+2", std::nullopt},
      {"02", std::nullopt},
      {"2x", std::nullopt},
      {"x2", std::nullopt},
      {" 2", std::nullopt},
      {"2 ", std::nullopt},
      {"1.5", std::nullopt},
      {"AUTO", std::nullopt},
      {"Auto", std::nullopt},
      {"autox", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_scale(c.value), c.setting) << (c.value ? c.value : "(unset)");
}

// The largest factor at which the scaled client area plus the 8 by 27 frame fits the
// usable area; 1 when even that does not fit.
TEST(SdlScale, AutoPicksTheLargestFactorThatFits) {
  struct Case {
    int usable_width, usable_height, client_width, client_height, factor;
  };
  const Case cases[] = {
      {1920, 1050, 640, 480, 2},  // 3 would be 1928 wide
      {1920, 1050, 320, 200, 5},  // 6 would be 1928 wide
      {3840, 2100, 640, 480, 4},  // 5 would be 2427 high
      {1280, 1024, 640, 480, 1},  // 2 would be 1288 wide
      {1280, 1024, 636, 498, 2},  // exactly 1280 by 1023
      {1280, 1023, 636, 498, 2},  // exactly 1280 by 1023
      {1280, 1022, 636, 498, 1},  // one row short
      {1279, 1024, 636, 498, 1},  // one column short
      {1920, 1080, 100, 100, 8},  // never more than 8
      {1920, 1080, 0, 0, 8},      // an empty client counts as one pixel
      {800, 600, 1024, 768, 1},   // bigger than the desktop: 1
      {0, 0, 640, 480, 1},        // no usable area known
  };
  for (const Case& c : cases)
    EXPECT_EQ(auto_scale(c.usable_width, c.usable_height, c.client_width, c.client_height),
              c.factor)
        << c.client_width << "x" << c.client_height << " on " << c.usable_width << "x"
        << c.usable_height;
}

TEST(SdlScale, PositionsDivideTowardsMinusInfinity) {
  const int cases[][3] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1}, {5, 3, 1},  {-1, 2, -1},
                          {-2, 2, -1}, {-3, 2, -2}, {7, 1, 7}, {-7, 1, -7}};
  for (const auto& c : cases) EXPECT_EQ(divide_down(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// A source of pixel-map rows, and a destination of `w` by `h` pixels, blank ('.').
struct Maps {
  std::vector<std::uint32_t> from, to;
  Surface source, destination;
  Maps(const Lines& rows, int w, int h, int stride_extra = 3) {
    const int fw = static_cast<int>(rows[0].size()), fh = static_cast<int>(rows.size());
    from.assign(static_cast<std::size_t>(fw * fh), 0);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        from[static_cast<std::size_t>(y * fw + x)] = support::pixel_maps::pixel_of(rows[y][x], 1);
    to.assign(static_cast<std::size_t>((w + stride_extra) * h), 0);
    source = {from.data(), fw, fh, fw};
    destination = {to.data(), w, h, w + stride_extra};
  }
  Lines shown() const {
    return support::pixel_maps::map_of(to.data(), destination.stride, 0, 0, destination.width,
                                       destination.height);
  }
};

TEST(SdlScale, CopiesEachPixelAsASquare) {
  const Lines picture{
      "RGB",
      "CMY",
  };
  struct Case {
    const char* what;
    int factor;
    Area area;
    int width, height;  // of the destination
    Lines shown;
  };
  const Case cases[] = {
      {"the whole picture, doubled",
       2,
       {0, 0, 3, 2},
       6,
       4,
       {"RRGGBB", "RRGGBB", "CCMMYY", "CCMMYY"}},
      {"one pixel, tripled",
       3,
       {1, 1, 2, 2},
       9,
       6,
       {".........", ".........", ".........", "...MMM...", "...MMM...", "...MMM..."}},
      {"an area reaching outside the source",
       2,
       {-1, 1, 9, 5},
       6,
       4,
       {"......", "......", "CCMMYY", "CCMMYY"}},
      // A destination that ends inside a scaled pixel takes its part of it.
      {"a destination short of the last pixel", 2, {0, 0, 3, 2}, 5, 3, {"RRGGB", "RRGGB", "CCMMY"}},
      {"factor 1 copies as it is", 1, {0, 0, 3, 2}, 4, 2, {"RGB.", "CMY."}},
      {"an empty area", 2, {2, 0, 2, 2}, 6, 4, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Maps maps(picture, c.width, c.height);
    scale_area(maps.source, maps.destination, c.factor, c.area);
    EXPECT_EQ(maps.shown(), c.shown);
    // Nothing is written past each destination row's width.
    for (int y = 0; y < c.height; ++y)
      for (int x = c.width; x < maps.destination.stride; ++x)
        EXPECT_EQ(maps.to[static_cast<std::size_t>(y * maps.destination.stride + x)], 0u);
  }
}

// A bad value stops the program before anything opens, display or not, in the words
// of the other settings' errors; the headless backend never reads it.
TEST(SdlScale, BadValueEndsTheProgramWithOneLine) {
  support::TempDir dir;
  for (const char* value : {"0", "9", "-1", "2x"}) {
    SCOPED_TRACE(value);
    support::Child::Launch launch;
    launch.env = {
        {"BGI_BACKEND", "sdl"}, {"BGI_SCALE", value}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    launch.capture_errors = true;
    support::Child probe({PROBE_PROGRAM, dir.file("record.txt")}, launch);
    EXPECT_EQ(probe.wait_for(10s), 2);
    const std::string said = probe.errors();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind(std::string("BGI_SCALE=") + value + ": ", 0), 0u) << said;
  }
  const std::string script = dir.file("script.txt");
  std::ofstream(script) << "wait 50\nclose\n";
  support::Child headless(
      {PROBE_PROGRAM, dir.file("record.txt")},
      {{"BGI_BACKEND", "headless"}, {"BGI_SCALE", "9"}, {"BGI_SCRIPT", script}});
  EXPECT_EQ(headless.wait_for(10s), 0);
}

}  // namespace
