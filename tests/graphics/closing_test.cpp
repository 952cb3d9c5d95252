// What the program's own closegraph leaves running: the rest of main. Mouse queries
// after it answer from what they know, and a wait during which a mouse handler closes
// the window, or opens another, goes on and ends as it would have.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/window.h"

namespace {

// A waiting call or query that ended the program would end the test with status 0,
// which looks like a pass: while a case runs, ending the program is a failure.
bool caserunning = false;
void endedinsidethecase() {
  if (!caserunning) return;
  std::fputs("the program ended inside the case\n", stderr);
  std::_Exit(97);
}

class Closing : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = std::atexit(endedinsidethecase) == 0;
    ASSERT_TRUE(registered);
    caserunning = true;
  }
  void TearDown() override { caserunning = false; }
};

void close_in_handler(int, int) { closegraph(); }
void open_beside_in_handler(int, int) { initwindow(120, 80, "second"); }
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

// initgraph closes the window whose timer the delay had: the new window counts the
// rest, and the delay ends when it would have (before, it waited for ever; headless,
// the script ran out).
TEST_F(Closing, AHandlerThatOpensTheWindowAgainDuringADelayLetsTheDelayEnd) {
  support::HeadlessScript script("wait 20\nclick 10 10\nwait 200\n", "640x480");
  initwindow(100, 100);
  registermousehandler(WM_LBUTTONDOWN, reopen_in_handler);
  const std::int64_t start = virtual_ms();
  delay(100);
  const std::int64_t took = virtual_ms() - start;
  EXPECT_GE(took, 100);
  EXPECT_LT(took, 150);
  EXPECT_EQ(getmaxx(), 129) << "the new window is open";
}

// initwindow opens a window beside: the delay keeps the time of the window it began
// in, and the new window is current when it ends.
TEST_F(Closing, AHandlerThatOpensAnotherWindowDuringADelayLeavesTheDelayItsTime) {
  support::HeadlessScript script("wait 20\nclick 10 10\nwait 200\n", "640x480");
  initwindow(100, 100);
  registermousehandler(WM_LBUTTONDOWN, open_beside_in_handler);
  const std::int64_t start = virtual_ms();
  delay(100);
  const std::int64_t took = virtual_ms() - start;
  EXPECT_GE(took, 100);
  EXPECT_LT(took, 150);
  EXPECT_EQ(getmaxx(), 119) << "the second window is current";
  EXPECT_EQ(getcurrentwindow(), 1);
}

}  // namespace
