// The classic mouse through graphics.h on the headless backend: the clicks waiting for
// each kind of mouse event, the pointer's position, double clicks told by time and
// distance, and the handlers, run inside the dispatching calls, never nested.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"

namespace inspect = bgi::inspect;

namespace {

using Strings = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

class Mouse : public ::testing::Test {
 protected:
  // The headless backend on this script, then a 640 by 480 window.
  void start(const std::string& script) {
    script_.emplace(script, nullptr);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", 640, 480);
  }

  std::optional<support::HeadlessScript> script_;
};

// Every click waiting for the kind, oldest first, taken with getmouseclick.
Points takeall(int kind) {
  Points got;
  for (;;) {
    int x = 0, y = 0;
    getmouseclick(kind, x, y);
    if (x == -1 && y == -1) return got;
    got.emplace_back(x, y);
  }
}

const int allkinds[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN,  WM_LBUTTONUP,     WM_LBUTTONDBLCLK,
                        WM_RBUTTONDOWN, WM_RBUTTONUP,    WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
                        WM_MBUTTONUP,   WM_MBUTTONDBLCLK};

std::string kindname(int kind) {
  static const char* const names[] = {"move", "ldown", "lup",   "ldbl", "rdown",
                                      "rup",  "rdbl",  "mdown", "mup",  "mdbl"};
  return names[kind - WM_MOUSEMOVE];
}

// What the handlers saw: "kind x,y" per call.
Strings handled;
template <int kind>
void record(int x, int y) {
  handled.push_back(kindname(kind) + " " + std::to_string(x) + "," + std::to_string(y));
}
void (*const recorders[])(int, int) = {record<WM_MOUSEMOVE>,     record<WM_LBUTTONDOWN>,
                                       record<WM_LBUTTONUP>,     record<WM_LBUTTONDBLCLK>,
                                       record<WM_RBUTTONDOWN>,   record<WM_RBUTTONUP>,
                                       record<WM_RBUTTONDBLCLK>, record<WM_MBUTTONDOWN>,
                                       record<WM_MBUTTONUP>,     record<WM_MBUTTONDBLCLK>};

// A handler that records each button kind, moves left out.
void recordbuttons() {
  for (int kind : allkinds)
    if (kind != WM_MOUSEMOVE) registermousehandler(kind, recorders[kind - WM_MOUSEMOVE]);
}

TEST_F(Mouse, EachKindKeepsItsClicksOldestFirstUntilTakenOrCleared) {
  start(
      "wait 100\n"  // after the first queries, which let 1 ms pass each
      "move 5 6\n"
      "click 10 11\n"
      "wait 600\n"
      "click 12 13\n"  // too late for a double click
      "wait 100\n"
      "click 14 15\n"  // a double click with the one before
      "wait 600\n"
      "dblclick 20 21 right\n"
      "wait 600\n"
      "dblclick 30 31 middle\n"
      "move 40 41\n"
      "wait 100000\n");
  // Before any event every kind is empty and the pointer is at 0, 0.
  for (int kind : allkinds) EXPECT_FALSE(ismouseclick(kind)) << kindname(kind);
  EXPECT_EQ(mousex(), 0);
  EXPECT_EQ(mousey(), 0);
  delay(3000);
  const std::pair<int, Points> cases[] = {
      {WM_MOUSEMOVE, {{40, 41}}},  // moves keep only the latest
      {WM_LBUTTONDOWN, {{10, 11}, {12, 13}}},
      {WM_LBUTTONUP, {{10, 11}, {12, 13}, {14, 15}}},
      {WM_LBUTTONDBLCLK, {{14, 15}}},
      {WM_RBUTTONDOWN, {{20, 21}}},
      {WM_RBUTTONUP, {{20, 21}, {20, 21}}},
      {WM_RBUTTONDBLCLK, {{20, 21}}},
      {WM_MBUTTONDOWN, {{30, 31}}},
      {WM_MBUTTONUP, {{30, 31}, {30, 31}}},
      {WM_MBUTTONDBLCLK, {{30, 31}}},
  };
  for (const auto& [kind, clicks] : cases) {
    SCOPED_TRACE(kindname(kind));
    EXPECT_TRUE(ismouseclick(kind));
    EXPECT_TRUE(ismouseclick(kind));  // asking takes nothing
    EXPECT_EQ(takeall(kind), clicks);
    EXPECT_FALSE(ismouseclick(kind));
  }
  EXPECT_EQ(mousex(), 40);
  EXPECT_EQ(mousey(), 41);
}

TEST_F(Mouse, ClearMouseClickForgetsOneKindAndWhatWasStillQueued) {
  start("click 10 20\nclick 30 40 right\nwait 100000\n");
  clearmouseclick(WM_LBUTTONDOWN);  // dispatches the clicks first
  EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
  EXPECT_EQ(takeall(WM_LBUTTONUP), (Points{{10, 20}}));
  EXPECT_EQ(takeall(WM_RBUTTONDOWN), (Points{{30, 40}}));
}

TEST_F(Mouse, AKindKeepsItsLast16Clicks) {
  std::string script;
  for (int i = 0; i < 20; ++i) script += "press " + std::to_string(10 * i) + " 5\n";
  start(script + "wait 100000\n");
  Points expected;
  for (int i = 4; i < 20; ++i) expected.emplace_back(10 * i, 5);
  EXPECT_EQ(takeall(WM_LBUTTONDOWN), expected);
}

TEST_F(Mouse, KindsOutsideTheRangeHaveNoClicksAndNoHandler) {
  start("click 10 20\nwait 100000\n");
  for (int kind : {WM_MOUSEMOVE - 1, WM_MBUTTONDBLCLK + 1, 0, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(ismouseclick(kind));
    int x = 0, y = 0;
    getmouseclick(kind, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, -1));
    clearmouseclick(kind);
    graphresult();
    registermousehandler(kind, recorders[0]);
    EXPECT_EQ(graphresult(), grError);
  }
}

// The middle button and the new kinds leave the mouse queries of the first interface
// as they were: a double click is two presses and releases there.
TEST_F(Mouse, TheFirstQueriesStillSeeTwoPressesAndReleasesAndNoMiddleButton) {
  start("wait 10\ndblclick 50 60\nwait 100\nclick 70 80 middle\nwait 100000\n");
  delay(50);
  EXPECT_TRUE(presshit());
  EXPECT_TRUE(clickhit());
  EXPECT_EQ(clickx(), 50);
  EXPECT_EQ(clicky(), 60);
  EXPECT_EQ(inspect::mouse().presspending, false);
  EXPECT_TRUE(ismouseclick(WM_LBUTTONDBLCLK));
  delay(100);  // the middle click
  EXPECT_FALSE(presshit());
  EXPECT_FALSE(clickhit());
  EXPECT_EQ(clickx(), 50);
  EXPECT_EQ(pointerx(), 70);  // the pointer moved there all the same
  EXPECT_EQ(mousex(), 70);
  EXPECT_EQ(mousey(), 80);
  EXPECT_TRUE(ismouseclick(WM_MBUTTONDOWN));
}

// Two presses of one button are a double click when the second comes at most 500 ms
// after the first and at most 4 pixels away in x and in y.
TEST_F(Mouse, ADoubleClickIsTwoPressesWithin500MsAnd4Pixels) {
  struct DoubleCase {
    int ms, dx, dy;
    bool twice;
  };
  const DoubleCase cases[] = {
      {0, 0, 0, true},    {500, 0, 0, true},   {501, 0, 0, false},
      {100, 4, 4, true},  {100, -4, -4, true}, {100, 5, 0, false},
      {100, 0, 5, false}, {100, -5, 0, false}, {100, 0, -5, false},
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int x = 50 + 60 * static_cast<int>(i), y = 100;
    const DoubleCase& c = cases[i];
    script += "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
              std::to_string(c.ms) + "\nclick " + std::to_string(x + c.dx) + " " +
              std::to_string(y + c.dy) + "\nwait 1000\n";
  }
  start(script + "wait 100000\n");
  recordbuttons();
  delay(static_cast<int>(std::size(cases)) * 1600);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const DoubleCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.ms << " ms, " << c.dx << ", " << c.dy);
    const int x = 50 + 60 * static_cast<int>(i), y = 100;
    const std::string first = std::to_string(x) + "," + std::to_string(y);
    const std::string second = std::to_string(x + c.dx) + "," + std::to_string(y + c.dy);
    const Strings expected = {"ldown " + first, "lup " + first,
                              (c.twice ? "ldbl " : "ldown ") + second, "lup " + second};
    ASSERT_GE(handled.size(), 4 * (i + 1));
    EXPECT_EQ(Strings(handled.begin() + 4 * i, handled.begin() + 4 * (i + 1)), expected);
  }
}

// After a double click the next press starts anew; a press of another button between
// two presses breaks the pair.
TEST_F(Mouse, DoubleClicksPairPressesOfOneButtonOnce) {
  start(
      "click 10 10\nclick 10 10\nclick 10 10\nclick 10 10\n"  // double, then double again
      "wait 1000\n"
      "press 100 10\npress 100 10 right\nrelease 100 10\nrelease 100 10 right\n"
      "click 100 10\n"
      "wait 100000\n");
  recordbuttons();
  delay(2000);
  EXPECT_EQ(handled,
            (Strings{"ldown 10,10", "lup 10,10", "ldbl 10,10", "lup 10,10", "ldown 10,10",
                     "lup 10,10", "ldbl 10,10", "lup 10,10", "ldown 100,10", "rdown 100,10",
                     "lup 100,10", "rup 100,10", "ldown 100,10", "lup 100,10"}));
}

// Handlers run only inside the calls that dispatch messages, each with the position
// of its event; a null handler stops the calls.
TEST_F(Mouse, HandlersRunInsideDispatchingCalls) {
  start("wait 10\nclick 9 10 middle\nwait 100\nclick 90 12 middle\nwait 100000\n");
  for (int kind : allkinds) registermousehandler(kind, recorders[kind - WM_MOUSEMOVE]);
  pointerx();  // dispatches nothing
  EXPECT_TRUE(handled.empty());
  delay(50);
  // A button event elsewhere moves the pointer there first.
  EXPECT_EQ(handled, (Strings{"move 9,10", "mdown 9,10", "mup 9,10"}));
  registermousehandler(WM_MBUTTONUP, nullptr);
  handled.clear();
  delay(100);
  EXPECT_EQ(handled, (Strings{"move 90,12", "mdown 90,12"}));
  EXPECT_TRUE(ismouseclick(WM_MBUTTONUP));  // the clicks are kept all the same
}

// A handler that dispatches (here with delay) sees the events that come meanwhile
// handled after it returns, never inside it.
int depth = 0, deepest = 0;
Strings order;
void slowhandler(int x, int) {
  ++depth;
  deepest = std::max(deepest, depth);
  order.push_back("enter " + std::to_string(x));
  delay(100);  // the other presses come during this
  order.push_back("leave " + std::to_string(x));
  --depth;
}

TEST_F(Mouse, AHandlerIsNeverRunInsideAnother) {
  start("wait 10\npress 1 0\nwait 20\npress 20 0\nwait 20\npress 40 0\nwait 100000\n");
  registermousehandler(WM_LBUTTONDOWN, slowhandler);
  delay(500);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(order, (Strings{"enter 1", "leave 1", "enter 20", "leave 20", "enter 40", "leave 40"}));
}

}  // namespace
