// What the program's own closegraph leaves running: the rest of main. Mouse queries
// after it answer from what they know, and a wait during which a mouse handler closes
// the window, or opens another, goes on and ends as it would have.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ending_inside.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/window.h"

namespace {

class Closing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(support::case_begins()); }
  void TearDown() override { support::case_ends(); }
};

void close_in_handler(int, int) { closegraph(); }
void open_beside_in_handler(int, int) { initwindow(120, 80, "second"); }
// Opens a window beside and closes it the classic way: the closed window stays current.
void open_beside_and_restore_in_handler(int, int) {
  initwindow(120, 80, "second");
  restorecrtmode();
}
void reopen_in_handler(int, int) {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 130, 90);
}

std::int64_t virtual_ms() { return plat::now_us() / 1000; }

TEST_F(Closing, MouseQueriesAfterTheProgramsClosegraphAnswerAndTheProgramGoesOn) {
  support::HeadlessScript script("wait 20\nmove 30 40\nwait 100000\n", "640x480");
  initwindow(100, 100);
  delay(50);
  EXPECT_EQ(mousex(), 30);
  closegraph();
  // Each query returns (before, the first of them ended the program with status 0).
  EXPECT_EQ(mousex(), 30);
  EXPECT_EQ(mousey(), 40);
  EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
  int x = 0, y = 0;
  getmouseclick(WM_LBUTTONDOWN, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  clearmouseclick(WM_LBUTTONDOWN);
  EXPECT_FALSE(clickhit());
  EXPECT_FALSE(presshit());
  SUCCEED() << "the rest of main runs";
}

TEST_F(Closing, AHandlerThatClosesTheWindowDuringADelayLetsTheDelayEnd) {
  support::HeadlessScript script("wait 20\nclick 10 10\nwait 100000\n", "640x480");
  initwindow(100, 100);
  registermousehandler(WM_LBUTTONDOWN, close_in_handler);
  delay(60);  // the click closes the window 20 ms in; the rest passes on the console
  EXPECT_FALSE(plat::is_window(bgi::inspect::window().window));
  EXPECT_EQ(mousex(), 10);
}

TEST_F(Closing, AHandlerThatClosesTheWindowDuringGetchLetsGetchReadTheConsole) {
  support::HeadlessScript script("wait 20\nclick 10 10\nwait 100000\n", "640x480");
  ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);  // the console: its end at once
  initwindow(100, 100);
  registermousehandler(WM_LBUTTONDOWN, close_in_handler);
  EXPECT_EQ(getch(), -1) << "the console's end of input";
}

// A handler that opens a window during a delay: initgraph closes the window whose
// timer the delay had, and the new window counts the rest (before, the delay waited for
// ever; headless, the script ran out); initwindow opens one beside, and the delay keeps
// the time of the window it began in, also when the handler then closes the new one
// with restorecrtmode (before, the delay's next wait ended the program with status 0,
// the current window being gone). Either way the delay ends when it would have, and
// the new window is current. A case that passes ends with status 10, so that the
// program's end with status 0 inside the delay does not pass.
TEST_F(Closing, AHandlerThatOpensAWindowDuringADelayLetsTheDelayEndOnTime) {
  struct Case {
    const char* name;
    void (*handler)(int, int);
    int maxx;  // the current window's when the delay ends
  };
  const Case cases[] = {
      {"initgraph, in the window's place", reopen_in_handler, 129},
      {"initwindow, beside it", open_beside_in_handler, 119},
      {"initwindow beside it, then restorecrtmode", open_beside_and_restore_in_handler, 119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          support::case_ends();
          support::HeadlessScript script("wait 20\nclick 10 10\nwait 200\n", "640x480");
          initwindow(100, 100);
          registermousehandler(WM_LBUTTONDOWN, c.handler);
          const std::int64_t start = virtual_ms();
          delay(100);
          const std::int64_t took = virtual_ms() - start;
          if (took < 100 || took >= 150) std::_Exit(2);
          if (getmaxx() != c.maxx || getcurrentwindow() != 1) std::_Exit(3);
          std::_Exit(10);
        },
        ::testing::ExitedWithCode(10), "");
  }
}

}  // namespace
