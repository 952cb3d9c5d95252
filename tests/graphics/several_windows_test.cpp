// Several windows at once through graphics.h on the headless backend: each window
// with its own drawing state, colours, pages and input; the current window that
// drawing and queries go to; closegraph of one and of all; the close box of one of
// several; a delay that belongs to its window; and the script's `window` lines and
// snapshots of the current window.
//
// Each test runs in its own process (CTest runs every case alone).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ending_inside.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "internal.h"  // plat::made_windows
#include "platform/platform.h"
#include "temp_dir.h"

namespace inspect = bgi::inspect;

namespace {

class SeveralWindows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(support::case_begins()); }
  void TearDown() override { support::case_ends(); }

  void start(const std::string& script = "wait 100000\n") { script_.emplace(script, "640x480"); }

  std::optional<support::HeadlessScript> script_;
};

std::uint32_t pagepixel(int x, int y) {
  const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().activepage];
  return page->pixels[static_cast<std::size_t>(y) * page->width + x];
}

int openwindows() {
  int open = 0;
  for (const auto& w : plat::made_windows()) open += plat::is_window(w.get()) ? 1 : 0;
  return open;
}

std::int64_t virtual_ms() { return plat::now_us() / 1000; }

constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, white = 0xFFFFFF, black = 0;

TEST_F(SeveralWindows, InitwindowOpensAnotherBesideTheFirstAndMakesItCurrent) {
  start();
  EXPECT_EQ(getcurrentwindow(), -1);  // before any
  EXPECT_EQ(initwindow(100, 80, "first"), 0);
  EXPECT_EQ(getcurrentwindow(), 0);
  EXPECT_EQ(initwindow(60, 40, "second", 200, 0), 1);
  EXPECT_EQ(getcurrentwindow(), 1);
  EXPECT_EQ(openwindows(), 2);
  EXPECT_EQ(getmaxx(), 59);
  setcurrentwindow(0);
  EXPECT_EQ(getcurrentwindow(), 0);
  EXPECT_EQ(getmaxx(), 99);
  EXPECT_EQ(graphresult(), grOk);
}

// Each window keeps what was set in it: the drawing state, the colours, the viewport,
// the text settings, the pages; figures go to the current window's page alone.
TEST_F(SeveralWindows, EachWindowHasItsOwnDrawingStateColoursAndPages) {
  start();
  initwindow(100, 80, "first");
  setcolor(RED);
  setfillstyle(SOLID_FILL, GREEN);
  setbkcolor(BLUE);
  settextstyle(GOTHIC_FONT, VERT_DIR, 3);
  setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
  moveto(7, 8);
  bar(0, 0, 10, 10);
  initwindow(100, 80, "second");
  // The new window starts from the defaults, whatever the first one set.
  EXPECT_EQ(getcolor(), WHITE);
  EXPECT_EQ(getbkcolor(), BLACK);
  EXPECT_EQ(getx(), 0);
  textsettingstype text{};
  gettextsettings(&text);
  EXPECT_EQ(text.font, DEFAULT_FONT);
  EXPECT_EQ(pagepixel(5, 5), black);  // the first window's bar is not on this page
  setactivepage(1);
  putpixel(3, 3, WHITE);
  setcurrentwindow(0);
  EXPECT_EQ(getcolor(), RED);
  EXPECT_EQ(getbkcolor(), BLUE);
  EXPECT_EQ(getx(), 7);
  EXPECT_EQ(gety(), 8);
  gettextsettings(&text);
  EXPECT_EQ(text.font, GOTHIC_FONT);
  EXPECT_EQ(text.direction, VERT_DIR);
  linesettingstype lines{};
  getlinesettings(&lines);
  EXPECT_EQ(lines.linestyle, DASHED_LINE);
  EXPECT_EQ(getactivepage(), 0);  // the second window's page 1 is its own
  EXPECT_EQ(pagepixel(5, 5), green);
  EXPECT_EQ(pagepixel(3, 3), green);
  setcurrentwindow(1);
  EXPECT_EQ(getactivepage(), 1);
  EXPECT_EQ(pagepixel(3, 3), white);
  EXPECT_EQ(pagepixel(5, 5), black);
}

long livebitmaps() {
  const plat::Counters& c = plat::counters();
  return c.created_of(plat::ObjectKind::bitmap) - c.deleted_of(plat::ObjectKind::bitmap);
}

// A double-buffered window whose show DC has given its page back (active and visual
// page the same) beside another that swaps: each swap moves both pages, and closing
// them all gives every page back (the bitmaps that outlast a window, made by the
// first ones, are counted before).
TEST_F(SeveralWindows, PagesSwapBesideAnotherWindowsAndAllGoWithTheWindows) {
  start();
  const auto open = [] {
    initwindow(100, 80, "first", 0, 0, true);
    setvisualpage(1);  // the first window shows the page it draws on
    initwindow(100, 80, "second", 200, 0, true);
  };
  open();
  closegraph();
  const long before = livebitmaps();
  open();
  putpixel(3, 3, RED);
  EXPECT_EQ(swapbuffers(), grOk);
  EXPECT_EQ(getactivepage(), 0);
  putpixel(4, 4, GREEN);
  EXPECT_EQ(pagepixel(4, 4), green);  // drawn on the page that is active now
  EXPECT_EQ(pagepixel(3, 3), black);
  closegraph();  // page 1 visual, in the show DC
  EXPECT_EQ(livebitmaps(), before);
}

TEST_F(SeveralWindows, SetcurrentwindowTakesOnlyAnOpenWindowsNumber) {
  start();
  initwindow(100, 80);
  initwindow(100, 80);
  closegraph(0);
  for (int number : {0, 2, -1, 99}) {
    setcurrentwindow(number);
    EXPECT_EQ(graphresult(), grInvalidDeviceNum) << number;
    EXPECT_EQ(getcurrentwindow(), 1) << number;
  }
}

// closegraph(n) closes that window alone; when it was the current one, the one opened
// last of those still open becomes current. closegraph() closes them all.
TEST_F(SeveralWindows, ClosegraphClosesOneWindowOrAll) {
  start();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(initwindow(50 + i, 40), i);
  setcurrentwindow(1);
  closegraph(2);  // not the current one: the current one stays
  EXPECT_EQ(getcurrentwindow(), 1);
  EXPECT_EQ(openwindows(), 3);
  closegraph(1);
  EXPECT_EQ(getcurrentwindow(), 3);
  EXPECT_EQ(getmaxx(), 52);
  closegraph(2);  // closed already: no window of that number
  EXPECT_EQ(graphresult(), grInvalidDeviceNum);
  closegraph();
  EXPECT_EQ(openwindows(), 0);
  EXPECT_TRUE(inspect::opening().closedbyprogram);  // the waiting calls act on the console
  // A window opened now is the only one, in the current window's place.
  EXPECT_EQ(initwindow(30, 20), 4);
  EXPECT_EQ(openwindows(), 1);
}

TEST_F(SeveralWindows, SixteenWindowsAreOpenAtMost) {
  start();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(initwindow(20, 20), i);
  EXPECT_EQ(initwindow(20, 20), -1);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(getcurrentwindow(), 15);
  closegraph(3);
  EXPECT_EQ(initwindow(20, 20), 16);
}

// initgraph closes the current window (not the others) and opens its own in its place.
TEST_F(SeveralWindows, InitgraphClosesTheCurrentWindowAlone) {
  start();
  initwindow(100, 80);
  initwindow(60, 40);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 200, 150);
  EXPECT_EQ(getcurrentwindow(), 2);
  EXPECT_EQ(getmaxx(), 199);
  EXPECT_EQ(openwindows(), 2);
  setcurrentwindow(0);
  EXPECT_EQ(getmaxx(), 99);
}

// The script aims its lines at a window with `window N` (else at the current one):
// clicks and keys reach the window they were aimed at, and each window's queries tell
// its own.
TEST_F(SeveralWindows, InputReachesItsWindowAndEachKeepsItsOwnMouseAndKeys) {
  start(
      "wait 10\n"
      "window 0\nclick 10 11\nkey a\nmove 3 4\n"
      "window 1\nclick 5 6 right\nkey b\nkey c\n"
      "window current\nkey d\n"
      "wait 100000\n");
  initwindow(100, 80);
  initwindow(60, 40);
  delay(50);  // every line is read
  // The current window (1): its click, its keys and the one aimed at the current one.
  EXPECT_TRUE(clickhit());
  EXPECT_EQ(clickx(), 5);
  EXPECT_EQ(clicky(), 6);
  EXPECT_TRUE(ismouseclick(WM_RBUTTONDOWN));
  EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(getch(), 'c');
  EXPECT_EQ(getch(), 'd');
  EXPECT_EQ(kbhit(), 0);
  setcurrentwindow(0);
  EXPECT_TRUE(clickhit());
  EXPECT_EQ(clickx(), 10);
  EXPECT_EQ(clicky(), 11);
  EXPECT_EQ(pointerx(), 3);
  EXPECT_EQ(mousex(), 3);
  EXPECT_EQ(mousey(), 4);
  int x = 0, y = 0;
  getmouseclick(WM_LBUTTONDOWN, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 11);
  EXPECT_FALSE(ismouseclick(WM_RBUTTONDOWN));
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(kbhit(), 0);
}

#ifndef _WIN32  // there GetAsyncKeyState is the system's
// Held keys are the keyboard's: a key held in one window is down for the program
// whichever window is current, and the key buffers keep their own windows' keys.
TEST_F(SeveralWindows, HeldKeysAreTheKeyboardsWhicheverWindowIsCurrent) {
  start("wait 10\nwindow 1\nkeydown Left\nwait 100\nkeyup Left\nwait 100000\n");
  initwindow(100, 80);
  initwindow(60, 40);
  setcurrentwindow(0);
  delay(50);
  EXPECT_NE(GetAsyncKeyState(VK_LEFT) & 0x8000, 0);
  EXPECT_EQ(kbhit(), 0);  // the key has no character, and was window 1's
  delay(100);
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT) & 0x8000, 0);
}
#endif

// A mouse handler of one window runs for that window's events, and draws into the
// program's current window.
int handled_x = -1, handled_window = -1;
void remember_click(int x, int) {
  handled_x = x;
  handled_window = getcurrentwindow();
  putpixel(1, 1, RED);
}

TEST_F(SeveralWindows, AWindowsMouseHandlerRunsForItsOwnEvents) {
  start("wait 10\nwindow 1\nclick 20 20\nwindow 0\nclick 30 30\nwait 100000\n");
  initwindow(100, 80);
  registermousehandler(WM_LBUTTONDOWN, remember_click);
  initwindow(60, 40);
  delay(50);
  EXPECT_EQ(handled_x, 30);      // the click in window 1 has no handler
  EXPECT_EQ(handled_window, 1);  // the program's current window while it ran
  EXPECT_EQ(pagepixel(1, 1), red);
  setcurrentwindow(0);
  EXPECT_EQ(pagepixel(1, 1), black);
}

// The close box of one of several windows closes it alone: the program goes on, the
// window opened last of those left becomes current, and a delay of the closed window
// ends there. The close box of the last window ends the program as it always has.
TEST_F(SeveralWindows, TheCloseBoxOfOneOfSeveralWindowsClosesItAlone) {
  EXPECT_EXIT(
      {
        support::case_ends();
        start("wait 30\nwindow 2\nclose\nwait 100\nwindow 1\nclose\nwait 100\nwindow 0\nclose\n");
        initwindow(100, 80);
        initwindow(60, 40);
        initwindow(50, 30);
        std::int64_t begun = virtual_ms();
        delay(1000);  // window 2's: it ends when window 2 closes, 30 ms in
        if (virtual_ms() - begun > 40) std::_Exit(2);
        if (getcurrentwindow() != 1 || openwindows() != 2) std::_Exit(3);
        setcurrentwindow(0);
        begun = virtual_ms();
        delay(200);  // window 0's: window 1 closing does not end it
        if (virtual_ms() - begun < 200) std::_Exit(4);
        if (getcurrentwindow() != 0 || openwindows() != 1) std::_Exit(5);
        delay(1000);  // the last window's close box ends the program here
        std::_Exit(6);
      },
      ::testing::ExitedWithCode(0), "");
}

// `snap` writes the current window (or the one a `window` line named), at its size.
TEST_F(SeveralWindows, SnapWritesTheCurrentWindowOrTheNamedOne) {
  support::TempDir dir;
  const std::string current = dir.file("current.ppm"), named = dir.file("named.ppm"),
                    after = dir.file("after.ppm");
  start("wait 20\nsnap " + current + "\nwindow 0\nsnap " + named +
        "\nwindow current\nwait 100\nsnap " + after + "\nwait 100000\n");
  initwindow(100, 80);
  initwindow(60, 40);
  delay(50);
  setcurrentwindow(0);
  delay(100);  // the snapshot after is taken meanwhile, 120 ms in
  auto size = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0;
    in >> magic >> w >> h;
    return std::pair<int, int>{w, h};
  };
  EXPECT_EQ(size(current), (std::pair<int, int>{60, 40}));
  EXPECT_EQ(size(named), (std::pair<int, int>{100, 80}));
  EXPECT_EQ(size(after), (std::pair<int, int>{100, 80}));  // window 0 was made current
}

}  // namespace
