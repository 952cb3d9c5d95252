// The library's input and timing through graphics.h on the headless backend: the
// KeyBuffer and the key codes, kbhit and getch, the mouse state with clickhit and
// presshit, delay on the 64 Hz clock, and the end of the program once the window is
// closed.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

class GraphicsInput : public ::testing::Test {
 protected:
  // The headless backend on a script of these lines.
  void start(const std::string& script) { script_.emplace(script, nullptr); }

  // A 640 by 480 window.
  static void open() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", 640, 480);
  }

  std::optional<support::HeadlessScript> script_;
};

int waiting_characters() {
  const int n = inspect::input().keybuffer.writepos - inspect::input().keybuffer.readpos;
  return n < 0 ? n + inspect::input().keybuffer.capacity : n;
}

// --- keys ----------------------------------------------------------------------------

TEST_F(GraphicsInput, GetchReturnsEachKeysCodeAndKeysWithoutOneGiveNone) {
  struct KeyCase {
    const char* line;
    int code;  // -1: the key gives no character
  };
  const KeyCase cases[] = {
      {"key a", 'a'},     {"key Esc", 27},   {"key Enter", 13},       {"key ctrl+c", 3},
      {"key Left", -1},   {"key Up", -1},    {"key F1", -1},          {"key Shift", -1},
      {"key Space", ' '}, {"key Tab", 9},    {"key Backspace", 8},    {"key #0", 0},
      {"key #128", 128},  {"key #255", 255}, {"text \xC3\xA9", 0xE9},  // é in code page 1252
      {"key Z", 'Z'},
  };
  std::string script;
  std::vector<int> expected;
  for (const KeyCase& c : cases) {
    script += std::string(c.line) + "\n";
    if (c.code >= 0) expected.push_back(c.code);
  }
  start(script + "wait 100000\n");
  open();
  std::vector<int> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(getch());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(kbhit(), 0);  // the keys without a character left nothing behind
}

TEST_F(GraphicsInput, TheKeyBufferKeepsTheLast255Of256TypedCharacters) {
  std::string typed;
  for (int i = 0; i < 256; ++i) typed += static_cast<char>('!' + i % 94);
  start("text " + typed + "\nwait 100000\n");
  open();
  ASSERT_EQ(kbhit(), 1);  // dispatches everything typed
  EXPECT_EQ(waiting_characters(), 255);
  std::string got;
  for (int i = 0; i < 255; ++i) got += static_cast<char>(getch());
  EXPECT_EQ(got, typed.substr(1));  // the oldest went to make room
  EXPECT_EQ(kbhit(), 0);
}

TEST_F(GraphicsInput, KbhitStaysTrueWhileACharacterWaitsAndGetchTakesIt) {
  start("wait 5\nkey q\nwait 100000\n");
  open();
  EXPECT_EQ(kbhit(), 0);
  int polls = 1;
  while (kbhit() == 0 && polls < 100) ++polls;  // each empty poll lets 1 ms pass
  ASSERT_LT(polls, 100) << "the key at 5 ms never came";
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(kbhit(), 0);
}

// --- mouse ---------------------------------------------------------------------------

TEST_F(GraphicsInput, PressAndReleaseSetTheirPendingFlagAndTheClickPosition) {
  start("wait 20\npress 10 20\nwait 100\nrelease 30 40\nwait 100000\n");
  open();
  // Before any event: nothing pending, every position 0.
  EXPECT_FALSE(clickhit());
  EXPECT_FALSE(presshit());
  EXPECT_EQ(clickx(), 0);
  EXPECT_EQ(clicky(), 0);
  EXPECT_EQ(pointerx(), 0);

  delay(30);  // the press comes at 20 ms
  EXPECT_TRUE(presshit());
  EXPECT_FALSE(presshit());  // once per press
  EXPECT_FALSE(clickhit());
  EXPECT_EQ(clickx(), 10);
  EXPECT_EQ(clicky(), 20);
  EXPECT_EQ(pointerx(), 10);

  delay(100);  // the release comes at 120 ms
  EXPECT_TRUE(clickhit());
  EXPECT_FALSE(clickhit());
  EXPECT_FALSE(presshit());
  EXPECT_EQ(clickx(), 30);
  EXPECT_EQ(clicky(), 40);
  EXPECT_EQ(pointerx(), 30);
}

TEST_F(GraphicsInput, AReleaseOutsideTheClientAreaIsNotDelivered) {
  start("wait 20\npress 10 20\nwait 100\nrelease 700 40\nwait 100000\n");
  open();
  delay(200);
  EXPECT_TRUE(presshit());
  EXPECT_FALSE(clickhit());
  EXPECT_EQ(clickx(), 10);  // still the press's position
  EXPECT_EQ(clicky(), 20);
  EXPECT_EQ(pointerx(), 10);
}

TEST_F(GraphicsInput, ClickhitDispatchesEverythingQueuedAndIsTrueOncePerPendingFlag) {
  start("key k\nclick 5 6\nclick 7 8\nmove 9 9\nwait 100000\n");
  open();
  EXPECT_TRUE(clickhit());
  EXPECT_EQ(waiting_characters(), 1);  // the key before the clicks was dispatched too
  EXPECT_EQ(pointerx(), 9);            // and the move after them
  EXPECT_FALSE(clickhit());            // two clicks, one flag
  EXPECT_TRUE(presshit());
  EXPECT_FALSE(presshit());
  EXPECT_EQ(clickx(), 7);
  EXPECT_EQ(clicky(), 8);
  EXPECT_EQ(getch(), 'k');
}

// --- delay ---------------------------------------------------------------------------

TEST_F(GraphicsInput, DelayLastsAtLeast10MsAndEndsOnATickOfThe64HzClock) {
  struct DelayCase {
    int polls;  // kbhit calls before, 1 ms of virtual time each
    int ms;
    std::int64_t start_us;  // the clock when delay is called
    std::int64_t end_us;    // and when it returns
  };
  const DelayCase cases[] = {
      {0, 0, 0, 15625},            // 10 ms at least: the first tick after
      {0, 1, 15625, 31250},        // from a tick: one tick
      {0, 100, 31250, 140625},     // from a tick: 7 ticks, 109.375 ms
      {3, 1, 143625, 156250},      // off a tick: 10 ms, then the next tick
      {11, 0, 167250, 187500},     // 4.625 ms before a tick: 10 ms reach past it
      {1, 100, 188500, 296875},    // off a tick: 108.375 ms
      {0, -5, 296875, 312500},     // a negative delay counts as 0
      {0, 3000, 312500, 3312500},  // 3 s of virtual time, 192 ticks
  };
  start("wait 100000\n");
  open();
  for (const DelayCase& c : cases) {
    SCOPED_TRACE("delay(" + std::to_string(c.ms) + ") at " + std::to_string(c.start_us) + " us");
    for (int i = 0; i < c.polls; ++i) ASSERT_EQ(kbhit(), 0);
    ASSERT_EQ(plat::now_us(), c.start_us);
    delay(c.ms);
    EXPECT_EQ(plat::now_us(), c.end_us);
  }
}

// --- the end -------------------------------------------------------------------------

TEST_F(GraphicsInput, ClosingTheWindowEndsTheProgramWithStatus0FromTheWaitingCall) {
  struct Ending {
    const char* name;
    std::function<void()> wait;
  };
  const Ending endings[] = {
      {"delay", [] { delay(1000); }},
      {"getch", [] { getch(); }},
      {"kbhit loop",
       [] {
         while (!kbhit()) {
         }
       }},
      {"clickhit loop",
       [] {
         while (!clickhit()) {
         }
       }},
      {"presshit loop",
       [] {
         while (!presshit()) {
         }
       }},
      {"delay loop",
       [] {
         for (;;) delay(1);
       }},
  };
  start("wait 50\nclose\nwait 100000\n");
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    EXPECT_EXIT(
        {
          open();
          e.wait();
          std::exit(9);  // not reached: the program ends inside the call
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(GraphicsInput, AWaitingCallAfterTheWindowHasGoneEndsTheProgramAtOnce) {
  start("close\nwait 100000\n");
  for (const char* call : {"delay", "getch", "kbhit"}) {
    SCOPED_TRACE(call);
    EXPECT_EXIT(
        {
          open();
          // Something else takes the close and the quit request that follows it.
          plat::Message m;
          while (plat::peek_message(m, plat::Remove::yes)) plat::dispatch_message(m);
          if (plat::is_window(inspect::window().window)) std::exit(8);
          if (call == std::string("delay")) delay(100000000);  // its timer can never fire
          if (call == std::string("getch")) getch();
          if (call == std::string("kbhit")) kbhit();
          std::exit(9);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace

// Before any window the waits act on the console (docs/console.md) and the mouse
// queries answer that nothing happened: the program goes on.
TEST_F(GraphicsInput, BeforeAnyWindowTheMouseQueriesAnswerNoClickAndDelaySleeps) {
  start("wait 100000\n");
  const auto run = [] {
    delay(10);
    int x = 0, y = 0;
    getmouseclick(WM_LBUTTONDOWN, x, y);
    const bool none = !clickhit() && !presshit() && !ismouseclick(WM_LBUTTONDOWN) && x == -1 &&
                      y == -1 && mousex() == 0 && mousey() == 0;
    std::exit(none ? 9 : 8);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(9), "");
}
