// The library's window through graphics.h on the headless backend: the mode table and
// explicit sizes, the outer size of the window, maximising, minimising, the
// screen-sized page and the repaints that copy it into the window, and cleardevice.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "graphics.h"
#include "headless_script.h"
#include "platform/platform.h"
#include "state.h"

namespace {

using Legend = std::map<std::uint32_t, char>;
const plat::Colour red = plat::rgb(255, 0, 0);
const Legend strokes{{red, 'R'}};

// Rows of one character per pixel: the legend's, '.' for black, '?' for anything else.
std::string picture(const std::uint32_t* pixels, int stride, int x0, int y0, int width,
                    int height, const Legend& legend) {
  std::string s;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const std::uint32_t p = pixels[y * stride + x];
      const auto found = legend.find(p);
      s += found != legend.end() ? found->second : p == 0 ? '.' : '?';
    }
    s += '\n';
  }
  return s;
}

std::string rows(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* line : lines) s += std::string(line) + "\n";
  return s;
}

// What the window surface shows at (x, y), width by height, read with a block copy
// from the window's device context.
std::string window_picture(int x, int y, int width, int height) {
  plat::Dc* dc = plat::create_compatible_dc(bgi::windowdc);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, width, height);
  plat::select_object(dc, bitmap);
  plat::bit_blt(dc, 0, 0, width, height, bgi::windowdc, x, y);
  std::string s = picture(bitmap->pixels.data(), width, 0, 0, width, height, strokes);
  plat::delete_dc(dc);
  plat::delete_object(bitmap);
  return s;
}

std::string page_picture(int x, int y, int width, int height) {
  return picture(bgi::pagebitmap->pixels.data(), bgi::pagebitmap->width, x, y, width, height,
                 strokes);
}

// A red stroke drawn into the page only, as if by a figure the window has not yet shown.
void stroke(plat::Dc* dc, const plat::Rect& r) {
  plat::Brush* brush = plat::create_solid_brush(red);
  plat::fill_rect(dc, r, brush);
  plat::delete_object(brush);
}

class GraphicsWindow : public ::testing::Test {
 protected:
  // The headless backend, a script of these lines and a screen of this size.
  void start(const std::string& script, const char* screen = "1280x1024") {
    script_.emplace(script, screen);
  }

  // initgraph with VGA, VGAHI and an explicit client size.
  static void open(int width, int height) {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(bgi::window, nullptr);
    ASSERT_NE(bgi::pagedc, nullptr);
  }

  std::optional<support::HeadlessScript> script_;
};

// --- sizes ---------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  int driver, mode, width, height;    // initgraph's arguments
  int driver_after, mode_after;       // the caller's variables afterwards
  int client_width, client_height;    // the client area shown
  int outer_width, outer_height;      // the window with its frame
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class InitgraphSize : public GraphicsWindow, public ::testing::WithParamInterface<SizeCase> {};

// The screen is 1280 by 1024: a maximised window's client area is 1272 by 997.
const SizeCase size_cases[] = {
    {"Detect", DETECT, 0, 0, 0, VGA, VGAHI, 900, 480, 908, 507},
    {"DetectWithMode3IsNotMaximised", DETECT, 3, 0, 0, VGA, VGAHI, 900, 480, 908, 507},
    {"DriverAbove10IsDetect", 11, 1, 0, 0, VGA, VGAHI, 900, 480, 908, 507},
    {"NegativeDriverIsDetect", -1, 0, 0, 0, VGA, VGAHI, 900, 480, 908, 507},
    {"CGA_0", CGA, 0, 0, 0, CGA, 0, 320, 200, 328, 227},
    {"CGA_4", CGA, 4, 0, 0, CGA, 4, 640, 200, 648, 227},
    {"CGA_5", CGA, 5, 0, 0, CGA, 5, 320, 200, 328, 227},
    {"MCGA_0", MCGA, 0, 0, 0, MCGA, 0, 320, 200, 328, 227},
    {"MCGA_2", MCGA, 2, 0, 0, MCGA, 2, 320, 200, 328, 227},
    {"MCGA_4", MCGA, 4, 0, 0, MCGA, 4, 640, 200, 648, 227},
    {"MCGA_5", MCGA, 5, 0, 0, MCGA, 5, 640, 480, 648, 507},
    {"EGA_0", EGA, 0, 0, 0, EGA, 0, 640, 200, 648, 227},
    {"EGA_1", EGA, 1, 0, 0, EGA, 1, 640, 350, 648, 377},
    {"EGA64_0", EGA64, 0, 0, 0, EGA64, 0, 640, 200, 648, 227},
    {"EGA64_1", EGA64, 1, 0, 0, EGA64, 1, 640, 350, 648, 377},
    {"EGAMONO_0", EGAMONO, 0, 0, 0, EGAMONO, 0, 640, 350, 648, 377},
    {"IBM8514_0", IBM8514, 0, 0, 0, IBM8514, 0, 640, 480, 648, 507},
    {"IBM8514_1", IBM8514, 1, 0, 0, IBM8514, 1, 1024, 768, 1032, 795},
    {"HERCMONO_0", HERCMONO, 0, 0, 0, HERCMONO, 0, 720, 348, 728, 375},
    {"ATT400_0", ATT400, 0, 0, 0, ATT400, 0, 320, 200, 328, 227},
    {"ATT400_4", ATT400, 4, 0, 0, ATT400, 4, 640, 200, 648, 227},
    {"ATT400_5", ATT400, 5, 0, 0, ATT400, 5, 640, 400, 648, 427},
    {"VGA_0", VGA, 0, 0, 0, VGA, 0, 900, 200, 908, 227},
    {"VGA_1", VGA, 1, 0, 0, VGA, 1, 900, 350, 908, 377},
    {"VGA_2", VGA, 2, 0, 0, VGA, 2, 900, 480, 908, 507},
    {"VGA_4", VGA, 4, 0, 0, VGA, 4, 900, 640, 908, 667},
    {"PC3270_0", PC3270, 0, 0, 0, PC3270, 0, 720, 350, 728, 377},
    // explicit sizes win over the table, side by side
    {"Explicit640x480", DETECT, 0, 640, 480, VGA, VGAHI, 640, 480, 648, 507},
    {"Explicit800x600", VGA, VGAHI, 800, 600, VGA, VGAHI, 800, 600, 808, 627},
    {"ZeroWidthKeepsTheTablesWidth", VGA, VGAHI, 0, 300, VGA, VGAHI, 900, 300, 908, 327},
    {"ZeroHeightKeepsTheTablesHeight", CGA, 4, 500, 0, CGA, 4, 500, 200, 508, 227},
    // mode 3, after the table, shows the window maximised
    {"VGA_3IsMaximised", VGA, 3, 0, 0, VGA, 3, 1272, 997, 1280, 1024},
    {"CGA_3IsMaximised", CGA, 3, 0, 0, CGA, 3, 1272, 997, 1280, 1024},
    {"Mode3WithASizeIsMaximised", VGA, 3, 640, 480, VGA, 3, 1272, 997, 1280, 1024},
};

TEST_P(InitgraphSize, MakesTheWindowAndAScreenSizedPage) {
  const SizeCase& c = GetParam();
  start("wait 100000\n");
  int driver = c.driver, mode = c.mode;
  initgraph(&driver, &mode, "", c.width, c.height);
  ASSERT_NE(bgi::window, nullptr);
  EXPECT_EQ(driver, c.driver_after);
  EXPECT_EQ(mode, c.mode_after);
  EXPECT_EQ(bgi::windowwidth, c.client_width);
  EXPECT_EQ(bgi::windowheight, c.client_height);
  plat::Rect r;
  ASSERT_TRUE(plat::get_client_rect(bgi::window, r));
  EXPECT_EQ(r.right, c.client_width);
  EXPECT_EQ(r.bottom, c.client_height);
  ASSERT_TRUE(plat::get_window_rect(bgi::window, r));
  EXPECT_EQ(r.right - r.left, c.outer_width);
  EXPECT_EQ(r.bottom - r.top, c.outer_height);
  // The first paint made both contexts and the page, of the screen's size.
  EXPECT_NE(bgi::windowdc, nullptr);
  EXPECT_NE(bgi::pagedc, nullptr);
  ASSERT_NE(bgi::pagebitmap, nullptr);
  EXPECT_EQ(bgi::screenwidth, 1280);
  EXPECT_EQ(bgi::screenheight, 1024);
  EXPECT_EQ(bgi::pagebitmap->width, 1280);
  EXPECT_EQ(bgi::pagebitmap->height, 1024);
}

INSTANTIATE_TEST_SUITE_P(ModeTable, InitgraphSize, ::testing::ValuesIn(size_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Any int is a side initgraph takes: 0 keeps the table's, the others are taken within
// 1..16384, and the frame goes around what was taken (no overflow near INT_MAX).
TEST_F(GraphicsWindow, InitgraphTakesEverySideWithinOneToTheLargestSide) {
  struct Case {
    int width, height;       // asked for
    int client_w, client_h;  // taken: the client area and getmaxx + 1, getmaxy + 1
  };
  const Case cases[] = {
      {INT_MAX, INT_MAX, 16384, 16384},
      {INT_MAX, 100, 16384, 100},
      {100, INT_MAX, 100, 16384},
      {INT_MIN, INT_MIN, 1, 1},
      {INT_MIN, 100, 1, 100},
      {-1, -1, 1, 1},
      {0, 0, 900, 480},
      {1, 1, 1, 1},
      {16384, 16384, 16384, 16384},
      {16385, 16385, 16384, 16384},
      {16383, 2, 16383, 2},
      {INT_MAX - 7, 640, 16384, 640},
  };
  start("wait 100000\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "", c.width, c.height);
    EXPECT_EQ(graphresult(), grOk);
    ASSERT_TRUE(plat::is_window(bgi::window));
    EXPECT_EQ(getmaxx(), c.client_w - 1);
    EXPECT_EQ(getmaxy(), c.client_h - 1);
    plat::Rect r;
    ASSERT_TRUE(plat::get_client_rect(bgi::window, r));
    EXPECT_EQ(r.right, c.client_w);
    EXPECT_EQ(r.bottom, c.client_h);
    ASSERT_TRUE(plat::get_window_rect(bgi::window, r));
    EXPECT_EQ(r.right - r.left, c.client_w + plat::frame_width);
    EXPECT_EQ(r.bottom - r.top, c.client_h + plat::frame_height);
  }
}

TEST_F(GraphicsWindow, MinimisingGivesZeroByZeroAndRestoringRepaintsFromThePage) {
  start("minimize\nwait 20\nrestore\nwait 100000\n");
  open(640, 480);
  delay(10);  // ends at 15.625 ms, minimised since 0 ms
  EXPECT_EQ(bgi::windowwidth, 0);
  EXPECT_EQ(bgi::windowheight, 0);
  stroke(bgi::pagedc, {10, 10, 12, 11});  // drawn while nothing shows
  delay(20);  // restored at 20 ms
  EXPECT_EQ(bgi::windowwidth, 640);
  EXPECT_EQ(bgi::windowheight, 480);
  EXPECT_EQ(window_picture(9, 9, 4, 3), rows({
                                            "....",
                                            ".RR.",
                                            "....",
                                        }));
}

// --- the page and repaints -----------------------------------------------------------

TEST_F(GraphicsWindow, AStrokeInThePageBeyondTheClientShowsOnceTheWindowIsWider) {
  start("wait 30\nresize 800 480\nwait 100000\n");
  open(640, 480);
  stroke(bgi::pagedc, {636, 10, 644, 12});  // across the right edge of the client
  stroke(bgi::pagedc, {700, 10, 703, 12});  // beyond it
  EXPECT_EQ(window_picture(634, 9, 6, 4), rows({"......", "......", "......", "......"}));
  delay(50);  // the window is widened at 30 ms and repainted
  EXPECT_EQ(bgi::windowwidth, 800);
  EXPECT_EQ(bgi::windowheight, 480);
  EXPECT_EQ(window_picture(634, 9, 12, 4), rows({
                                              "............",
                                              "..RRRRRRRR..",
                                              "..RRRRRRRR..",
                                              "............",
                                          }));
  EXPECT_EQ(window_picture(699, 9, 5, 4), rows({
                                              ".....",
                                              ".RRR.",
                                              ".RRR.",
                                              ".....",
                                          }));
}

TEST_F(GraphicsWindow, ARepaintCopiesTheWholeClientFromThePage) {
  start("expose\nwait 100000\n");
  open(640, 480);
  stroke(bgi::pagedc, {0, 0, 1, 1});
  stroke(bgi::pagedc, {638, 478, 640, 480});  // the client's last pixels
  delay(10);  // the exposed window is repainted
  EXPECT_EQ(window_picture(0, 0, 2, 2), rows({"R.", ".."}));
  EXPECT_EQ(window_picture(636, 476, 4, 4), rows({
                                                "....",
                                                "....",
                                                "..RR",
                                                "..RR",
                                            }));
}

TEST_F(GraphicsWindow, CleardeviceFillsTheWholePageBeyondTheWindow) {
  start("wait 100000\n", "1024x768");
  open(640, 480);
  ASSERT_EQ(bgi::pagebitmap->width, 1024);
  ASSERT_EQ(bgi::pagebitmap->height, 768);
  stroke(bgi::pagedc, {0, 0, 2, 2});
  stroke(bgi::pagedc, {700, 500, 710, 510});
  stroke(bgi::pagedc, {1020, 764, 1024, 768});  // the page's last corner
  stroke(bgi::windowdc, {5, 5, 7, 7});
  const auto& page = bgi::pagebitmap->pixels;
  ASSERT_EQ(std::count(page.begin(), page.end(), red), 4 + 100 + 16);
  EXPECT_EQ(page_picture(1020, 764, 4, 4), rows({"RRRR", "RRRR", "RRRR", "RRRR"}));
  cleardevice();
  EXPECT_EQ(std::count(page.begin(), page.end(), 0u), static_cast<long>(page.size()));
  EXPECT_EQ(page_picture(1020, 764, 4, 4), rows({"....", "....", "....", "...."}));
  EXPECT_EQ(window_picture(4, 4, 3, 3), rows({"...", "...", "..."}));
}

}  // namespace
