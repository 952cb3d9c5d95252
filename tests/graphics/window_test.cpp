// The library's window through graphics.h on the headless backend: the mode table and
// explicit sizes, the outer size of the window, maximising, minimising, the
// screen-sized page and the repaints that copy it into the window, and cleardevice.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "graphics.h"
#include "headless_script.h"
#include "image.h"
#include "inspect.h"
#include "internal.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace inspect = bgi::inspect;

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
  plat::Dc* dc = plat::create_compatible_dc(inspect::window().windowdc);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, width, height);
  plat::select_object(dc, bitmap);
  plat::bit_blt(dc, 0, 0, width, height, inspect::window().windowdc, x, y);
  std::string s = picture(bitmap->pixels.data(), width, 0, 0, width, height, strokes);
  plat::delete_dc(dc);
  plat::delete_object(bitmap);
  return s;
}

// The same part of the window surface as the backend holds it now, as a snapshot
// (`snap`) would write it: read straight from the surface, without the platform's help.
std::string surface_picture(int x, int y, int width, int height) {
  const plat::backend::Surface s = plat::the_backend().surface(inspect::window().window->number);
  return picture(s.pixels, s.stride, x, y, width, height, strokes);
}

// Whether the surface holds the page's pixels wherever the two overlap.
bool surface_is_page() {
  const plat::backend::Surface s = plat::the_backend().surface(inspect::window().window->number);
  const plat::Bitmap* page = inspect::window().pagebitmap;
  for (int y = 0; y < std::min(s.height, page->height); ++y)
    for (int x = 0; x < std::min(s.width, page->width); ++x)
      if (s.pixels[y * s.stride + x] != page->pixels[y * page->width + x]) return false;
  return true;
}

std::string page_picture(int x, int y, int width, int height) {
  return picture(inspect::window().pagebitmap->pixels.data(), inspect::window().pagebitmap->width,
                 x, y, width, height, strokes);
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
    ASSERT_NE(inspect::window().window, nullptr);
    ASSERT_NE(inspect::window().pagedc, nullptr);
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
  ASSERT_NE(inspect::window().window, nullptr);
  EXPECT_EQ(driver, c.driver_after);
  EXPECT_EQ(mode, c.mode_after);
  EXPECT_EQ(inspect::window().windowwidth, c.client_width);
  EXPECT_EQ(inspect::window().windowheight, c.client_height);
  plat::Rect r;
  ASSERT_TRUE(plat::get_client_rect(inspect::window().window, r));
  EXPECT_EQ(r.right, c.client_width);
  EXPECT_EQ(r.bottom, c.client_height);
  ASSERT_TRUE(plat::get_window_rect(inspect::window().window, r));
  EXPECT_EQ(r.right - r.left, c.outer_width);
  EXPECT_EQ(r.bottom - r.top, c.outer_height);
  // The first paint made both contexts and the page, of the screen's size.
  EXPECT_NE(inspect::window().windowdc, nullptr);
  EXPECT_NE(inspect::window().pagedc, nullptr);
  ASSERT_NE(inspect::window().pagebitmap, nullptr);
  EXPECT_EQ(inspect::window().screenwidth, 1280);
  EXPECT_EQ(inspect::window().screenheight, 1024);
  EXPECT_EQ(inspect::window().pagebitmap->width, 1280);
  EXPECT_EQ(inspect::window().pagebitmap->height, 1024);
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
    ASSERT_TRUE(plat::is_window(inspect::window().window));
    EXPECT_EQ(getmaxx(), c.client_w - 1);
    EXPECT_EQ(getmaxy(), c.client_h - 1);
    plat::Rect r;
    ASSERT_TRUE(plat::get_client_rect(inspect::window().window, r));
    EXPECT_EQ(r.right, c.client_w);
    EXPECT_EQ(r.bottom, c.client_h);
    ASSERT_TRUE(plat::get_window_rect(inspect::window().window, r));
    EXPECT_EQ(r.right - r.left, c.client_w + plat::frame_width);
    EXPECT_EQ(r.bottom - r.top, c.client_h + plat::frame_height);
  }
}

TEST_F(GraphicsWindow, MinimisingGivesZeroByZeroAndRestoringRepaintsFromThePage) {
  start("minimize\nwait 20\nrestore\nwait 100000\n");
  open(640, 480);
  delay(10);  // ends at 15.625 ms, minimised since 0 ms
  EXPECT_EQ(inspect::window().windowwidth, 0);
  EXPECT_EQ(inspect::window().windowheight, 0);
  stroke(inspect::window().pagedc, {10, 10, 12, 11});  // drawn while nothing shows
  delay(20);  // restored at 20 ms
  EXPECT_EQ(inspect::window().windowwidth, 640);
  EXPECT_EQ(inspect::window().windowheight, 480);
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
  stroke(inspect::window().pagedc, {636, 10, 644, 12});  // across the right edge of the client
  stroke(inspect::window().pagedc, {700, 10, 703, 12});  // beyond it
  EXPECT_EQ(window_picture(634, 9, 6, 4), rows({"......", "......", "......", "......"}));
  delay(50);  // the window is widened at 30 ms and repainted
  EXPECT_EQ(inspect::window().windowwidth, 800);
  EXPECT_EQ(inspect::window().windowheight, 480);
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
  stroke(inspect::window().pagedc, {0, 0, 1, 1});
  stroke(inspect::window().pagedc, {638, 478, 640, 480});  // the client's last pixels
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
  ASSERT_EQ(inspect::window().pagebitmap->width, 1024);
  ASSERT_EQ(inspect::window().pagebitmap->height, 768);
  stroke(inspect::window().pagedc, {0, 0, 2, 2});
  stroke(inspect::window().pagedc, {700, 500, 710, 510});
  stroke(inspect::window().pagedc, {1020, 764, 1024, 768});  // the page's last corner
  stroke(inspect::window().windowdc, {5, 5, 7, 7});
  const auto& page = inspect::window().pagebitmap->pixels;
  ASSERT_EQ(std::count(page.begin(), page.end(), red), 4 + 100 + 16);
  EXPECT_EQ(page_picture(1020, 764, 4, 4), rows({"RRRR", "RRRR", "RRRR", "RRRR"}));
  cleardevice();
  EXPECT_EQ(std::count(page.begin(), page.end(), 0u), static_cast<long>(page.size()));
  EXPECT_EQ(page_picture(1020, 764, 4, 4), rows({"....", "....", "....", "...."}));
  EXPECT_EQ(window_picture(4, 4, 3, 3), rows({"...", "...", "..."}));
}

// --- figures shown from the page ------------------------------------------------------
// While the window shows the page as the last repaint left it, a figure is drawn into
// the page and the window is brought up to date from the page: at every dispatching
// call (so a snapshot taken while the program waits sees it) and whenever the window's
// pixels are used.

// Every kind of figure, in colours of its own, somewhere on a 640 by 480 window.
void draw_every_kind() {
  setcolor(RED);
  setfillstyle(SOLID_FILL, RED);
  bar(10, 10, 30, 20);
  line(40, 10, 90, 60);
  rectangle(100, 10, 140, 40);
  setfillstyle(HATCH_FILL, GREEN);
  fillellipse(200, 50, 30, 20);
  arc(300, 50, 0, 180, 25);
  putpixel(350, 20, YELLOW);
  setwritemode(XOR_PUT);
  line(10, 15, 200, 15);  // across the bar and the ellipse's box
  setwritemode(COPY_PUT);
  setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
  line(20, 100, 300, 130);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(20, 200, "Score: 10");
  circle(400, 300, 40);
  floodfill(400, 300, RED);
  const int star[] = {500, 250, 529, 340, 452, 284, 548, 284, 471, 340};
  fillpoly(5, star);
  void* image = std::malloc(imagesize(10, 10, 60, 40));
  getimage(10, 10, 60, 40, image);
  putimage(600, 400, image, XOR_PUT);
  std::free(image);
  setviewport(300, 300, 400, 400, 1);
  bar(-10, -10, 50, 50);  // clipped to the viewport
  setviewport(0, 0, 639, 479, 1);
}

TEST_F(GraphicsWindow, WhatIsDrawnBeforeADispatchIsInTheWindowAtIt) {
  start("wait 100000\n");
  open(640, 480);
  draw_every_kind();
  kbhit();
  EXPECT_TRUE(surface_is_page());
  // The same pictures again over the first, shown the same way.
  draw_every_kind();
  delay(1);
  EXPECT_TRUE(surface_is_page());
}

TEST_F(GraphicsWindow, ASnapshotTakenWhileTheProgramWaitsSeesEveryFigure) {
  support::TempDir dir;
  const std::string snap = dir.file("window.ppm");
  start("snap " + snap + "\nwait 100000\n");
  open(640, 480);
  draw_every_kind();
  delay(10);  // the snapshot is the first thing the script does when the program waits
  const std::optional<support::Image> shown = support::read_ppm(snap);
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(shown->width, 640);
  ASSERT_EQ(shown->height, 480);
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      differ += shown->at(x, y) !=
                inspect::window().pagebitmap->pixels[y * inspect::window().pagebitmap->width + x];
  EXPECT_EQ(differ, 0);
}

// Solid fills are brought into the window as fills, in their order with everything
// else: what was drawn over a fill stays over it, what a later fill covers goes, and
// many pieces at once are copied as one.
TEST_F(GraphicsWindow, FillsAndWhatIsDrawnOverThemReachTheWindowInTheirOrder) {
  start("wait 100000\n");
  open(640, 480);
  setcolor(GREEN);
  setfillstyle(SOLID_FILL, RED);
  bar(10, 10, 200, 100);
  line(0, 50, 300, 50);      // across the fill
  putpixel(20, 20, YELLOW);  // inside it
  setfillstyle(SOLID_FILL, BLUE);
  bar(100, 40, 150, 60);  // over part of the line
  setfillstyle(CLOSE_DOT_FILL, CYAN);
  bar(120, 30, 180, 90);  // a pattern: copied
  setfillstyle(SOLID_FILL, RED);
  bar(15, 15, 25, 25);  // over the pixel
  kbhit();
  EXPECT_TRUE(surface_is_page());
  // More pieces than the window keeps apart, fills among them.
  for (int i = 0; i < 40; ++i) {
    setfillstyle(SOLID_FILL, i % 15 + 1);
    bar(10 * i, 200 + i, 10 * i + 8, 260 + i);
    line(10 * i, 230, 10 * i + 30, 250);
  }
  setfillstyle(SOLID_FILL, MAGENTA);
  bar(50, 210, 90, 240);
  kbhit();
  EXPECT_TRUE(surface_is_page());
  // A whole-window clear leaves nothing of what came before it to bring.
  bar(5, 5, 50, 50);
  cleardevice();
  circle(320, 240, 30);
  kbhit();
  EXPECT_TRUE(surface_is_page());
}

// The window loses the page (it is exposed, resized or minimised) with figures not yet
// brought into it: what it shows is what the window system left, until the repaint
// copies the whole page; figures after the repaint are shown from the page again.
struct LossCase {
  const char* name;
  const char* lines;           // what happens at 5 ms
  const char* before_repaint;  // the window at (9, 9), 3 by 2, before the repaint
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class WindowLoss : public GraphicsWindow, public ::testing::WithParamInterface<LossCase> {};

TEST_P(WindowLoss, TheRepaintShowsThePageAndLaterFiguresAreShownFromItAgain) {
  support::TempDir dir;
  const std::string before = dir.file("before.ppm");
  start(std::string("wait 5\n") + GetParam().lines + "snap " + before + "\nwait 100000\n");
  open(640, 480);
  setfillstyle(SOLID_FILL, RED);
  bar(10, 10, 20, 20);
  delay(10);  // the window is lost at 5 ms, snapped, and repainted at the next dispatch
  const std::optional<support::Image> lost = support::read_ppm(before);
  ASSERT_TRUE(lost.has_value());
  std::string seen;
  for (int y = 9; y < 11; ++y) {
    for (int x = 9; x < 12; ++x)
      seen += lost->at(x, y) == red ? 'R' : lost->at(x, y) == 0 ? '.' : '?';
    seen += '\n';
  }
  EXPECT_EQ(seen, GetParam().before_repaint);
  EXPECT_EQ(surface_picture(9, 9, 3, 2), rows({"...", ".RR"}));
  bar(30, 10, 40, 20);
  kbhit();
  EXPECT_EQ(surface_picture(29, 9, 3, 2), rows({"...", ".RR"}));
  EXPECT_TRUE(surface_is_page());
}

const LossCase loss_cases[] = {
    // An exposed window is cleared to black until its repaint.
    {"Expose", "expose\n", "...\n...\n"},
    // A resized window keeps what fits: the bar was brought into it before.
    {"Resize", "resize 700 500\n", "...\n.RR\n"},
    // A window restored from minimised comes back black.
    {"MinimiseAndRestore", "minimize\nrestore\n", "...\n...\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, WindowLoss, ::testing::ValuesIn(loss_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stroke drawn into the page alone (not a figure of the library's) is not the window's:
// a figure drawn over it afterwards shows in the window without it.
TEST_F(GraphicsWindow, AStrokeInThePageAloneStaysOutOfTheWindowUnderALaterFigure) {
  start("wait 100000\n");
  open(640, 480);
  stroke(inspect::window().pagedc, {10, 10, 20, 20});
  setcolor(RED);
  line(5, 15, 25, 15);  // its bounding box holds part of the stroke
  kbhit();
  EXPECT_EQ(surface_picture(8, 14, 14, 3), rows({"..............",
                                                 "RRRRRRRRRRRRRR",
                                                 ".............."}));
  EXPECT_EQ(page_picture(8, 14, 14, 3), rows({"..RRRRRRRRRR..",
                                              "RRRRRRRRRRRRRR",
                                              "..RRRRRRRRRR.."}));
}

// Figures drawn into a page that is not shown stay out of the window; once the shown
// page is active again its figures are shown from it without a repaint.
TEST_F(GraphicsWindow, FiguresOfAnotherActivePageStayOutOfTheWindow) {
  start("wait 100000\n");
  open(640, 480);
  setfillstyle(SOLID_FILL, RED);
  bar(10, 10, 20, 20);  // page 0, not yet brought into the window
  setactivepage(1);
  bar(30, 10, 40, 20);
  kbhit();
  EXPECT_EQ(surface_picture(9, 9, 3, 2), rows({"...", ".RR"}));
  EXPECT_EQ(surface_picture(29, 9, 3, 2), rows({"...", "..."}));
  setactivepage(0);
  bar(50, 10, 60, 20);
  kbhit();
  EXPECT_EQ(surface_picture(49, 9, 3, 2), rows({"...", ".RR"}));
  EXPECT_EQ(surface_picture(29, 9, 3, 2), rows({"...", "..."}));
  setvisualpage(1);
  EXPECT_EQ(surface_picture(29, 9, 3, 2), rows({"...", ".RR"}));
  EXPECT_EQ(surface_picture(49, 9, 3, 2), rows({"...", "..."}));
}

// A program that draws without dispatching still has its strokes shown within 16 ms:
// the drawing call that comes 16 ms after the last present presents.
TEST_F(GraphicsWindow, AFigureDrawn16MsAfterTheLastPresentIsShownAtOnce) {
  start("wait 100000\n");
  open(640, 480);
  delay(20);
  setfillstyle(SOLID_FILL, RED);
  bar(10, 10, 20, 20);
  EXPECT_EQ(surface_picture(9, 9, 3, 2), rows({"...", ".RR"}));
}

}  // namespace
