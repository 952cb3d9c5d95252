// Pages through graphics.h on the headless backend: drawing on a hidden page, showing
// it with setvisualpage, double buffering with swapbuffers, repaints and snappage from
// the visual page, refused page numbers, what a page costs when it is first used and
// after, and the release of every page with the window.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "allocation_count.h"
#include "graphics.h"
#include "headless_script.h"
#include "image.h"
#include "inspect.h"
#include "page_maps.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace inspect = bgi::inspect;

namespace {

using pagemaps::Lines;
using pagemaps::paint;

// Tests compare three views: the bitmap of a page, the picture in the window, and the library's
// own state. Drawing that lands on the wrong page shows up as a difference between the first two.
class Pages : public ::testing::Test {
 protected:
  static constexpr int width = 48, height = 32;

  void SetUp() override {
    // The window, the pages and the counters are reached through free functions and belong to the
    // whole process, so a window left by an earlier test would spoil the counts and the starting
    // page numbers.
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
  }

  // A 48 by 32 window on a 320 by 240 headless screen, the script of these lines.
  void open(const std::string& script = "wait 100000\n") {
    script_.emplace(script, "320x240");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(inspect::window().windowdc, nullptr);
    ASSERT_NE(inspect::window().pagedc, nullptr);
  }

  static Lines page(int p, int x, int y, int w, int h) {
    return pagemaps::bitmap_map(inspect::pages().pagebitmaps[p], x, y, w, h);
  }
  static Lines shown(int x, int y, int w, int h) {
    return pagemaps::window_map(inspect::window().windowdc, x, y, w, h);
  }
  // Created minus deleted gives the bitmaps that exist now. Tests take a baseline after open() and
  // compare differences, because page 0 is already in the count by then.
  static long livebitmaps() {
    const plat::Counters& c = plat::counters();
    return c.created_of(plat::ObjectKind::bitmap) - c.deleted_of(plat::ObjectKind::bitmap);
  }

  std::optional<support::HeadlessScript> script_;
};

TEST_F(Pages, AHiddenPageIsDrawnIntoAndShowsOnlyOnceItIsVisual) {
  open();
  setfillstyle(SOLID_FILL, YELLOW);  // drawing state set before the page is made
  paint(0, 0, {"RR"});
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"RR.."});
  setactivepage(1);
  EXPECT_EQ(getactivepage(), 1);
  EXPECT_EQ(getvisualpage(), 0);
  // The fill was set to yellow while page 1 did not exist yet, so the YY below also proves that
  // the drawing state reaches a page made later.
  bar(2, 0, 4, 1);
  EXPECT_EQ(page(1, 0, 0, 4, 1), Lines{"..YY"}) << "a new page starts cleared";
  EXPECT_EQ(page(0, 0, 0, 4, 1), Lines{"RR.."});
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"RR.."}) << "the window shows page 0 still";
  // The library's drawing target follows the active page, here 1, while the visual page is still
  // 0.
  EXPECT_EQ(inspect::window().pagebitmap, inspect::pages().pagebitmaps[1]);
  setvisualpage(1);
  EXPECT_EQ(getvisualpage(), 1);
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"..YY"});
  paint(0, 0, {"B"});  // active and visual alike: the window shows it at once
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"B.YY"});
  setvisualpage(0);
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"RR.."});
  setactivepage(0);
  paint(3, 0, {"W"});
  EXPECT_EQ(shown(0, 0, 4, 1), Lines{"RR.W"});
  EXPECT_EQ(page(1, 0, 0, 4, 1), Lines{"B.YY"});
}

TEST_F(Pages, DoubleBufferingDrawsOnPage1AndSwapbuffersShowsIt) {
  script_.emplace("wait 100000\n", "320x240");
  // The sixth argument turns double buffering on, which starts with page 1 active and page 0
  // visual. The first swap makes that 0 and 1, the second puts it back.
  initwindow(width, height, "Windows BGI", 0, 0, true);
  ASSERT_NE(inspect::window().pagedc, nullptr);
  EXPECT_EQ(getactivepage(), 1);
  EXPECT_EQ(getvisualpage(), 0);
  paint(0, 0, {"Y"});
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{".."});
  EXPECT_EQ(swapbuffers(), grOk);
  EXPECT_EQ(getactivepage(), 0);
  EXPECT_EQ(getvisualpage(), 1);
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{"Y."});
  paint(1, 0, {"R"});
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{"Y."});
  EXPECT_EQ(swapbuffers(), grOk);
  // The yellow pixel is gone because it was drawn on page 1 and the red one on page 0: a swap
  // exchanges the page numbers and copies no picture between pages.
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{".R"});
  EXPECT_EQ(getactivepage(), 1);
}

TEST_F(Pages, SwapbuffersWithOnePageForBothChangesNothing) {
  open();
  paint(0, 0, {"G"});
  // Active and visual are both 0, so exchanging them must neither report an error nor bring page 1
  // into being.
  EXPECT_EQ(swapbuffers(), grOk);
  EXPECT_EQ(getactivepage(), 0);
  EXPECT_EQ(getvisualpage(), 0);
  EXPECT_EQ(inspect::pages().pagebitmaps[1], nullptr) << "no page was made";
  EXPECT_EQ(shown(0, 0, 1, 1), Lines{"G"});
}

TEST_F(Pages, ARepaintCopiesTheVisualPage) {
  open("wait 20\nexpose\nwait 100000\n");
  setactivepage(1);
  paint(0, 0, {"Y"});
  setvisualpage(1);
  setactivepage(0);
  // This draw is what tells the pages apart: a repaint taken from the active page would show
  // \".R\" instead of \"Y.\".
  paint(1, 0, {"R"});  // on the hidden page 0
  delay(30);           // the window is uncovered at 20 ms and repainted
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{"Y."});
}

TEST_F(Pages, SnappageWritesTheVisualPage) {
  support::TempDir dir;
  const std::string file = dir.file("page.png");
  open("wait 10\nsnappage " + file + "\nwait 100000\n");
  setactivepage(2);
  paint(100, 50, {"YB"});  // beyond the window: the snapshot is of the whole page
  setvisualpage(2);
  setactivepage(0);
  paint(100, 50, {"RR"});
  delay(20);
  const std::optional<support::Image> snap = support::read_png(file);
  ASSERT_TRUE(snap.has_value());
  EXPECT_EQ(snap->width, 320);
  // The map starts one pixel left of the drawing, at x = 99, so the dots check the neighbours as
  // well. A snapshot of the active page 0 would give \".RR.\".
  EXPECT_EQ(pagemaps::map_of(snap->pixels.data(), snap->width, 99, 50, 4, 1), Lines{".YB."});
}

struct RefusedCase {
  const char* name;
  void (*call)(int page);
};

TEST_F(Pages, PagesOutside0To3AreRefusedWithGrError) {
  open();
  const RefusedCase calls[] = {{"setactivepage", setactivepage}, {"setvisualpage", setvisualpage}};
  for (const RefusedCase& c : calls) {
    for (int p : {-1, 4, 100}) {
      // Reading the result also resets it, so the code checked after the call can come from that
      // call alone.
      graphresult();
      c.call(p);
      EXPECT_EQ(graphresult(), grError) << c.name << "(" << p << ")";
      EXPECT_EQ(getactivepage(), 0);
      EXPECT_EQ(getvisualpage(), 0);
    }
  }
  EXPECT_EQ(inspect::window().pagebitmap, inspect::pages().pagebitmaps[0]);
}

TEST_F(Pages, WithoutAWindowThePagesStayAndGraphresultSaysSo) {
  // No open() comes first here, on purpose: the call has to report the missing window and leave
  // the page number at 0.
  setactivepage(1);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(getactivepage(), 0);
  EXPECT_EQ(swapbuffers(), grOk);
}

TEST_F(Pages, APageIsMadeOnceAndSwitchingAndDrawingAllocateNothing) {
  open();
  const long before = livebitmaps();
  setactivepage(1);
  EXPECT_EQ(livebitmaps(), before + 1);
  setvisualpage(3);
  EXPECT_EQ(livebitmaps(), before + 2);
  setactivepage(2);
  setactivepage(0);
  setvisualpage(0);
  // Page 0 came with the window, and pages 1, 3 and 2 were made on first use, hence three more.
  // Going back to page 0 adds nothing.
  EXPECT_EQ(livebitmaps(), before + 3);
  long allocations = 0;
  for (int round = 0; round < 3; ++round) {
    // The baseline is taken as round 1 starts, so rounds 1 and 2 are measured and the one-time
    // costs of round 0 are not.
    if (round == 1) allocations = support::allocations();  // round 0 made the pens
    for (int p = 0; p < bgi::pagecount; ++p) {
      setactivepage(p);
      // The remainder wraps the last page round to 0, so the active and visual pages differ at
      // every step and swapbuffers has two pages to exchange.
      setvisualpage((p + 1) % bgi::pagecount);
      setcolor(p + 1);
      line(0, p, 10, p);
      setfillstyle(SOLID_FILL, p + 2);
      bar(0, 10, 5, 15);
      swapbuffers();
    }
  }
  EXPECT_EQ(support::allocations() - allocations, 0);
  EXPECT_EQ(livebitmaps(), before + 3);
}

TEST_F(Pages, TheWindowTakesEveryPageAndContextWithIt) {
  open();
  const long bitmaps = livebitmaps();
  setactivepage(3);
  setvisualpage(2);
  setactivepage(1);
  EXPECT_EQ(livebitmaps(), bitmaps + 3);
  plat::destroy_window(inspect::window().window);
  // The baseline already counted page 0. Three pages were added and four must go, which leaves one
  // fewer than the baseline.
  EXPECT_EQ(livebitmaps(), bitmaps - 1) << "page 0 goes too";
  const plat::Counters& c = plat::counters();
  EXPECT_EQ(c.created_dcs, c.deleted_dcs);
  EXPECT_EQ(getactivepage(), 0);
  EXPECT_EQ(getvisualpage(), 0);
  for (const plat::Bitmap* b : inspect::pages().pagebitmaps) EXPECT_EQ(b, nullptr);
}

}  // namespace
