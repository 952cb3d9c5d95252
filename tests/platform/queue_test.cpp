// Windows, the message queue and timers, through the platform's own API on the
// headless backend: what is sent straight to the window procedure, the order of
// retrieval, paint and timer as flags, pointer coalescing and the client-area rule,
// translation into characters, the tick model on the virtual clock, and the bound of
// the input queue.
//
// Each test runs in its own process (CTest runs every case alone), so each starts the
// backend afresh on its own script.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "headless_script.h"
#include "internal.h"  // event_sink(): input handed up at a moment of the test's choosing
#include "platform/platform.h"

namespace {

namespace msg = plat::msg;
using plat::Message;
using plat::Remove;
using Key = plat::backend::Key;
using Strings = std::vector<std::string>;

std::string key_name(std::uintptr_t key) {
  switch (static_cast<Key>(key)) {
    case Key::none: return "";
    case Key::escape: return "Esc";
    case Key::enter: return "Enter";
    case Key::left: return "Left";
    case Key::space: return "Space";
    default: return "key" + std::to_string(key);
  }
}

std::string character_name(long c) {
  return c > 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "#" + std::to_string(c);
}

// A message as one short line: "key_down a", "move 5,6 L", "ldown 5,6", "size 100x80".
std::string describe(unsigned id, std::uintptr_t wparam, std::intptr_t lparam) {
  const std::string pair = std::to_string(plat::low_word(lparam)) + "," +
                           std::to_string(plat::high_word(lparam));
  switch (id) {
    case msg::create: return "create";
    case msg::destroy: return "destroy";
    case msg::size:
      return "size " + std::to_string(plat::low_word(lparam)) + "x" +
             std::to_string(plat::high_word(lparam));
    case msg::paint: return "paint";
    case msg::close: return "close";
    case msg::quit: return "quit " + std::to_string(wparam);
    case msg::set_focus: return "set_focus";
    case msg::kill_focus: return "kill_focus";
    case msg::key_down:
      return "key_down " + (lparam >= 0 ? character_name(lparam) : key_name(wparam));
    case msg::key_up: return wparam == 0 ? "key_up" : "key_up " + key_name(wparam);
    case msg::character: return "char " + character_name(static_cast<long>(wparam));
    case msg::timer: return "timer " + std::to_string(wparam);
    case msg::mouse_move: return "move " + pair + (wparam & plat::mk_left ? " L" : "");
    case msg::left_button_down: return "ldown " + pair;
    case msg::left_button_up: return "lup " + pair;
    case msg::right_button_down: return "rdown " + pair;
    case msg::right_button_up: return "rup " + pair;
    default: break;
  }
  if (id >= msg::user) return "user+" + std::to_string(id - msg::user);
  return "message " + std::to_string(id);
}

std::string describe(const Message& m) { return describe(m.id, m.wparam, m.lparam); }

std::string text(const plat::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Everything the window procedure received, sent or dispatched.
Strings& received() {
  static Strings log;
  return log;
}

std::intptr_t recorder(plat::Window* w, unsigned id, std::uintptr_t wparam, std::intptr_t lparam) {
  received().push_back(describe(id, wparam, lparam));
  return plat::default_window_proc(w, id, wparam, lparam);
}

constexpr int client_width = 100, client_height = 80;

// A timer set when the clock reads start_us, with this period, fires at fire_us.
struct TickCase {
  std::int64_t start_us;
  unsigned period_ms;
  std::int64_t fire_us;
};

class PlatformQueue : public ::testing::Test {
 protected:
  // Points the headless backend at a script with these lines; the backend starts at
  // the first platform call after this.
  void start(const std::string& script) {
    script_.emplace(script, "640x480");
    plat::WindowClass wc;
    wc.proc = recorder;
    wc.class_name = "recorder";
    ASSERT_TRUE(plat::register_class(wc));
  }

  plat::Window* create() {
    return plat::create_window("recorder", "queue test", 0, 0, client_width + plat::frame_width,
                               client_height + plat::frame_height);
  }

  // A shown window with a client area of 100 by 80 whose first paint is done, on a
  // script; the log of received messages starts empty.
  plat::Window* open(const std::string& script) {
    start(script);
    plat::Window* w = create();
    EXPECT_NE(w, nullptr);
    plat::show_window(w, plat::Show::normal);
    plat::update_window(w);
    received().clear();
    return w;
  }

  // Retrieves and dispatches (translating first, if asked) until the queue is empty;
  // returns what was retrieved.
  static Strings drain(bool translate = false) {
    Strings got;
    Message m;
    for (int n = 0; n < 10000 && plat::peek_message(m, Remove::yes); ++n) {
      got.push_back(describe(m));
      if (translate) plat::translate_message(m);
      plat::dispatch_message(m);
    }
    return got;
  }

  // Lets virtual time pass, 1 ms per empty peek, until the clock reads `us`.
  static void idle_until(std::int64_t us) {
    Message m;
    while (plat::now_us() < us) ASSERT_FALSE(plat::peek_message(m, Remove::no)) << describe(m);
    ASSERT_EQ(plat::now_us(), us);
  }

  // Each case's timer, set when the clock reads its start, fires when it says.
  template <std::size_t n>
  static void expect_fires(plat::Window* w, const TickCase (&cases)[n], plat::TimerPacing pacing) {
    for (const TickCase& c : cases) {
      SCOPED_TRACE("timer of " + std::to_string(c.period_ms) + " ms set at " +
                   std::to_string(c.start_us) + " us");
      idle_until(c.start_us);
      ASSERT_EQ(plat::set_timer(w, 1, c.period_ms, pacing), 1u);
      Message m;
      ASSERT_TRUE(plat::get_message(m));
      EXPECT_EQ(describe(m), "timer 1");
      EXPECT_EQ(m.time_us, c.fire_us);
      EXPECT_EQ(plat::now_us(), c.fire_us);
      EXPECT_TRUE(plat::kill_timer(w, 1));
    }
  }

  std::optional<support::HeadlessScript> script_;
};

// --- sent messages -------------------------------------------------------------------

TEST_F(PlatformQueue, CreateShowAndUpdateSendStraightToTheProcedure) {
  start("wait 100000\n");
  plat::Window* w = create();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(received(), (Strings{"create", "size 100x80"}));
  plat::Rect r;
  ASSERT_TRUE(plat::get_window_rect(w, r));
  EXPECT_EQ(text(r), "0,0,108,107");
  ASSERT_TRUE(plat::get_client_rect(w, r));
  EXPECT_EQ(text(r), "0,0,100,80");

  received().clear();
  plat::show_window(w, plat::Show::normal);
  EXPECT_EQ(received(), (Strings{"size 100x80", "set_focus"}));

  received().clear();
  plat::update_window(w);  // the whole client needs painting after show
  plat::update_window(w);  // the default procedure validated it: nothing more
  EXPECT_EQ(received(), Strings{"paint"});
  EXPECT_EQ(drain(), Strings{});
}

// The platform's own window takes any outer size and corner: the client is the outer
// size less the frame within 0..16384, and the outer rectangle stays inside int.
TEST_F(PlatformQueue, AWindowOfAnyOuterSizeHasAClientWithinTheLargestSide) {
  struct Case {
    int x, y, width, height;  // create_window's corner and outer size
    int client_w, client_h;
    plat::Rect outer;
  };
  const Case cases[] = {
      {0, 0, INT_MAX, INT_MAX, 16384, 16384, {0, 0, 16392, 16411}},
      {0, 0, INT_MIN, INT_MIN, 0, 0, {0, 0, 8, 27}},
      {0, 0, -1, 0, 0, 0, {0, 0, 8, 27}},
      {0, 0, 16392, 16411, 16384, 16384, {0, 0, 16392, 16411}},
      {0, 0, 16393, 16412, 16384, 16384, {0, 0, 16392, 16411}},
      {INT_MAX, INT_MAX, 100, 100, 92, 73, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {INT_MIN, INT_MIN, 100, 100, 92, 73, {INT_MIN, INT_MIN, INT_MIN + 100, INT_MIN + 100}},
  };
  start("wait 100000\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + " at " +
                 std::to_string(c.x) + ", " + std::to_string(c.y));
    plat::Window* w = plat::create_window("recorder", "", c.x, c.y, c.width, c.height);
    ASSERT_NE(w, nullptr);
    plat::Rect r;
    ASSERT_TRUE(plat::get_client_rect(w, r));
    EXPECT_EQ(r.right, c.client_w);
    EXPECT_EQ(r.bottom, c.client_h);
    ASSERT_TRUE(plat::get_window_rect(w, r));
    EXPECT_EQ(r.left, c.outer.left);
    EXPECT_EQ(r.top, c.outer.top);
    EXPECT_EQ(r.right, c.outer.right);
    EXPECT_EQ(r.bottom, c.outer.bottom);
    plat::destroy_window(w);
  }
}

TEST_F(PlatformQueue, WindowEventsAreSentBeforeAnythingIsRetrieved) {
  plat::Window* w = open("key a\nresize 50 40\nwait 100000\n");
  Message m;
  ASSERT_TRUE(plat::peek_message(m, Remove::yes));
  EXPECT_EQ(describe(m), "key_down a");
  EXPECT_EQ(received(), Strings{"size 50x40"});  // sent before the key was retrieved
  plat::Rect r;
  plat::get_client_rect(w, r);
  EXPECT_EQ(text(r), "0,0,50,40");
  plat::get_window_rect(w, r);
  EXPECT_EQ(text(r), "0,0,58,67");
  EXPECT_EQ(drain(), (Strings{"key_up", "paint"}));  // a resize needs a repaint
}

TEST_F(PlatformQueue, TheCloseBoxSendsCloseAndTheDefaultProcedureDestroys) {
  plat::Window* w = open("close\nwait 100000\n");
  Message m;
  EXPECT_FALSE(plat::peek_message(m, Remove::yes));
  EXPECT_EQ(received(), (Strings{"close", "destroy"}));
  EXPECT_FALSE(plat::is_window(w));
}

// --- retrieval order -----------------------------------------------------------------

TEST_F(PlatformQueue, RetrievesPostedThenQuitThenInputThenPaintThenTimer) {
  plat::Window* w = open("wait 100000\n");
  ASSERT_EQ(plat::set_timer(w, 7, 10), 7u);
  Message m;
  for (int n = 0; n < 100 && !plat::peek_message(m, Remove::no); ++n) {
  }
  ASSERT_EQ(describe(m), "timer 7");
  // A script's input arrives only as a wait ends, when no timer can be due yet; here
  // the input comes through the backend's sink while the timer is due, as a backend on
  // the real clock hands it up.
  using plat::backend::Event;
  auto hand_up = [](Event e) { plat::event_sink().backend_event(e); };
  hand_up({.kind = Event::Kind::key_down, .character = 'a'});
  hand_up({.kind = Event::Kind::key_up});
  hand_up({.kind = Event::Kind::pointer_move, .x = 5, .y = 6});
  hand_up({.kind = Event::Kind::button_down, .x = 5, .y = 6});
  hand_up({.kind = Event::Kind::key_down, .character = 'b'});
  plat::invalidate_rect(w, nullptr);
  plat::post_message(w, msg::user + 1, 0, 0);
  plat::post_quit_message(3);
  plat::post_message(w, msg::user + 2, 0, 0);
  EXPECT_EQ(drain(), (Strings{"user+1", "user+2", "quit 3", "key_down a", "key_up",
                              "move 5,6", "ldown 5,6", "key_down b", "paint", "timer 7"}));
}

TEST_F(PlatformQueue, PaintAndTimerAreFlagsWithOneMessageEachPending) {
  plat::Window* w = open("wait 100000\n");
  const plat::Rect a{10, 10, 20, 20}, b{30, 5, 40, 15};
  plat::invalidate_rect(w, &a);
  plat::invalidate_rect(w, &b);
  Message m;
  // Retrieving does not clear the paint flag; validating does.
  for (Remove remove : {Remove::no, Remove::yes, Remove::yes}) {
    ASSERT_TRUE(plat::peek_message(m, remove));
    EXPECT_EQ(describe(m), "paint");
  }
  const plat::Rect part{10, 5, 20, 20};
  plat::validate_rect(w, &part);  // the region is one rectangle: part of it keeps it all
  ASSERT_TRUE(plat::peek_message(m, Remove::yes));
  EXPECT_EQ(describe(m), "paint");
  plat::PaintRecord record;
  ASSERT_NE(plat::begin_paint(w, record), nullptr);
  EXPECT_EQ(text(record.paint), "10,5,40,20");  // both areas, as their bounding box
  plat::end_paint(w, record);
  EXPECT_FALSE(plat::peek_message(m, Remove::no));  // 1 ms passes

  ASSERT_EQ(plat::now_us(), 1000);
  plat::set_timer(w, 2, 10);  // due at 11 ms, so on the tick at 15.625 ms
  for (int n = 0; n < 100 && !plat::peek_message(m, Remove::no); ++n) {
  }
  EXPECT_EQ(plat::now_us(), 16000);
  EXPECT_EQ(describe(m), "timer 2");
  ASSERT_TRUE(plat::peek_message(m, Remove::no));  // still the one timer message
  EXPECT_EQ(describe(m), "timer 2");
  ASSERT_TRUE(plat::peek_message(m, Remove::yes));
  EXPECT_EQ(describe(m), "timer 2");
  EXPECT_FALSE(plat::peek_message(m, Remove::no));  // none left to catch up with
  // The next one falls a period after the retrieval (16 ms), on a tick.
  ASSERT_TRUE(plat::get_message(m));
  EXPECT_EQ(describe(m), "timer 2");
  EXPECT_EQ(m.time_us, 31250);
}

// --- pointer and buttons -------------------------------------------------------------

struct PointerCase {
  const char* name;
  const char* script;
  Strings expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerInput : public PlatformQueue, public ::testing::WithParamInterface<PointerCase> {};

// The client area is 100 by 80: x 0..99 and y 0..79 are inside.
const PointerCase pointer_cases[] = {
    {"MovesCoalesceOnlyWithAMoveThatIsTheLastInput",
     "move 1 1\nmove 2 2\nkey a\nmove 3 3\nmove 4 4\n",
     {"move 2,2", "key_down a", "key_up", "move 4,4"}},
    {"AButtonFirstMovesThePointerThere",
     "click 7 8\nclick 7 8\npress 20 30 right\nrelease 20 30 right\n",
     {"move 7,8", "ldown 7,8", "lup 7,8", "ldown 7,8", "lup 7,8", "move 20,30", "rdown 20,30",
      "rup 20,30"}},
    {"ADragKeepsItsOrderWithTheButtons",
     "press 4 4\nmove 6 6\nmove 7 7\nrelease 8 8\n",
     {"move 4,4", "ldown 4,4", "move 8,8 L", "lup 8,8"}},
    {"EventsOutsideTheClientAreaAreDropped",
     "move 150 10\npress 150 10\nmove -1 5\nrelease 10 10\n",
     {"move 10,10 L", "lup 10,10"}},
    {"AReleaseOutsideLeavesOnlyThePress",
     "press 10 10\nrelease 100 10\nmove 99 79\n",
     {"move 10,10", "ldown 10,10", "move 99,79"}},
    {"TheClientEdges",
     "move 0 0\nkey a\nmove 99 79\nkey b\nmove 100 79\nmove 99 80\nmove -1 -1\nmove 0 -1\n",
     {"move 0,0", "key_down a", "key_up", "move 99,79", "key_down b", "key_up"}},
};

TEST_P(PointerInput, ArrivesInOrder) {
  open(std::string(GetParam().script) + "wait 100000\n");
  EXPECT_EQ(drain(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Script, PointerInput, ::testing::ValuesIn(pointer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- keys ----------------------------------------------------------------------------

TEST_F(PlatformQueue, TranslateMakesCharacterMessagesAheadOfLaterInput) {
  plat::Window* w = open("text ab\nkey Left\nkey Enter\nkey #255\nwait 100000\n");
  EXPECT_EQ(drain(true), (Strings{"key_down a", "char a", "key_up", "key_down b", "char b",
                                  "key_up", "key_down Left", "key_up Left", "key_down #13",
                                  "char #13", "key_up Enter", "key_down #255", "char #255",
                                  "key_up"}));
  // Only a key press with a character makes one.
  EXPECT_FALSE(plat::translate_message(Message{w, msg::key_up, 0, 'a'}));
  EXPECT_FALSE(plat::translate_message(
      Message{w, msg::key_down, static_cast<std::uintptr_t>(Key::left), -1}));
  EXPECT_FALSE(plat::translate_message(Message{w, msg::mouse_move, 0, 'a'}));
  EXPECT_EQ(drain(), Strings{});
}

// --- timers --------------------------------------------------------------------------

TEST_F(PlatformQueue, ATimerFiresOnTheFirstTickAtOrAfterItsPeriod) {
  plat::Window* w = open("wait 100000\n");
  // Ticks fall every 15625 us; periods under 10 ms count as 10 ms.
  const TickCase cases[] = {
      {0, 0, 15625},            // 10 ms: tick 1
      {15625, 1, 31250},        // 10 ms from a tick: the next tick
      {31250, 9, 46875},
      {46875, 10, 62500},
      {62500, 15, 78125},       // 15 ms < one tick
      {78125, 16, 109375},      // 16 ms > one tick: two
      {109375, 100, 218750},    // 100 ms from a tick: seven ticks
      {219750, 10, 234375},     // off a tick: 10 ms then up to the next tick
      {245375, 1, 265625},      // 4.625 ms before a tick: 10 ms reach past it
      {265625, 3000, 3265625},  // 3 s of virtual time, exactly 192 ticks
  };
  expect_fires(w, cases, plat::TimerPacing::ticks);
}

TEST_F(PlatformQueue, ARunningTimerFiresOnTicksWithoutDrift) {
  plat::Window* w = open("wait 100000\n");
  struct Run {
    unsigned period_ms;
    std::vector<std::int64_t> fires_us;
  };
  const Run runs[] = {
      {10, {15625, 31250, 46875, 62500}},      // every tick: 64 a second
      {20, {93750, 125000, 156250}},           // two ticks: 20 ms rounds up each time
      {47, {218750, 281250, 343750}},          // four ticks
  };
  for (const Run& run : runs) {
    SCOPED_TRACE("period " + std::to_string(run.period_ms) + " ms");
    plat::set_timer(w, 3, run.period_ms);
    for (std::int64_t due : run.fires_us) {
      Message m;
      ASSERT_TRUE(plat::get_message(m));
      EXPECT_EQ(describe(m), "timer 3");
      EXPECT_EQ(m.time_us, due);
    }
    plat::kill_timer(w, 3);
  }
}

TEST_F(PlatformQueue, AnExactTimerFiresWhenItsPeriodHasElapsedOffTheTicks) {
  plat::Window* w = open("wait 100000\n");
  // No shortest period and no ticks: each fires its period after it was set.
  const TickCase cases[] = {
      {0, 0, 0},                // at once
      {0, 1, 1000},             // 1 ms, not a tick
      {1000, 9, 10000},
      {10000, 15, 25000},       // 15 ms, not 15.625
      {25000, 100, 125000},     // 100 ms, not seven ticks
      {126000, 3, 129000},      // set a while after the last one fired
      {129000, 3000, 3129000},  // 3 s of virtual time
  };
  expect_fires(w, cases, plat::TimerPacing::exact);
  // A running exact timer: each period counts from the message before.
  plat::set_timer(w, 2, 7, plat::TimerPacing::exact);
  for (std::int64_t due : {3136000, 3143000, 3150000}) {
    Message m;
    ASSERT_TRUE(plat::get_message(m));
    EXPECT_EQ(m.time_us, due);
  }
}

TEST_F(PlatformQueue, SettingATimerAgainRestartsItAndKillingStopsIt) {
  plat::Window* w = open("wait 50\nkey a\nwait 100000\n");
  plat::set_timer(w, 1, 100);
  plat::set_timer(w, 1, 10);  // the same id: one timer, restarted
  Message m;
  ASSERT_TRUE(plat::get_message(m));
  EXPECT_EQ(describe(m), "timer 1");
  EXPECT_EQ(m.time_us, 15625);
  EXPECT_TRUE(plat::kill_timer(w, 1));
  EXPECT_FALSE(plat::kill_timer(w, 1));
  ASSERT_TRUE(plat::get_message(m));
  EXPECT_EQ(describe(m), "key_down a");  // the killed timer sent nothing before it
  EXPECT_EQ(m.time_us, 50000);
}

// --- the input queue's bound ---------------------------------------------------------

TEST_F(PlatformQueue, AFullInputQueueDropsItsOldestWholePressesAndKeepsTheNewest) {
  static_assert(plat::input_queue_capacity == 1024);
  // 511 key presses are 1022 events; a move makes 1023, and one more key press fills
  // the queue with its key_down.
  std::string keys;
  for (int i = 0; i < 511; ++i) keys += static_cast<char>('a' + i % 26);
  plat::Window* w = open("text " + keys +
                         "\nmove 1 1\n"
                         "move 2 2\n"   // coalesces: the last event queued is a move
                         "key Z\n"      // key_down fills the queue; key_up pushes out a, whole
                         "move 3 3\n"   // the last event is no move: queued
                         "click 4 4\n"  // the move coalesces; the press and release push out b
                         "wait 10\n"
                         "key y\n"
                         "wait 100000\n");
  (void)w;
  plat::set_last_error(plat::Error::none);
  Strings expected;
  for (char c : keys.substr(2)) {
    expected.push_back(std::string("key_down ") + c);
    expected.push_back("key_up");
  }
  for (const char* m : {"move 2,2", "key_down Z", "key_up", "move 4,4", "ldown 4,4", "lup 4,4"})
    expected.push_back(m);
  const Strings got = drain();
  EXPECT_EQ(plat::last_error(), plat::Error::queue_full);
  ASSERT_EQ(got.size(), 1024u);
  EXPECT_EQ(got, expected);
  // Emptied, the queue takes input again.
  Message m;
  ASSERT_TRUE(plat::get_message(m));
  EXPECT_EQ(describe(m), "key_down y");
}

// Any number of key presses between two retrievals: the queue keeps the newest 512,
// whole and in order, each translating into its character.
TEST_F(PlatformQueue, AMillionKeyPressesLeaveTheNewest512WholeAndInOrder) {
  using plat::backend::Event;
  open("wait 100000\n");
  // Every seventh press is an arrow, with no character; the others cycle through 251
  // characters, so that no two neighbouring windows of 512 presses look alike.
  const auto press = [](long i) {
    return i % 7 == 3 ? Event{.key = Key::left} : Event{.character = static_cast<int>(1 + i % 251)};
  };
  constexpr long total = 1'000'000;
  for (long i = 0; i < total; ++i) {
    Event e = press(i);
    e.kind = Event::Kind::key_down;
    plat::event_sink().backend_event(e);
    e.kind = Event::Kind::key_up;
    e.character = -1;
    plat::event_sink().backend_event(e);
  }
  Strings expected;
  for (long i = total - 512; i < total; ++i) {
    const Event e = press(i);
    const Message down{nullptr, msg::key_down, static_cast<std::uintptr_t>(e.key), e.character, 0};
    expected.push_back(describe(down));
    if (e.character >= 0) expected.push_back("char " + character_name(e.character));
    expected.push_back(e.key == Key::left ? "key_up Left" : "key_up");
  }
  EXPECT_EQ(drain(true), expected);
}

// The release of a press that the program has taken is never lost to newer input, and
// the release of a press that was dropped never comes, even when it comes later.
TEST_F(PlatformQueue, AFullQueueKeepsTheReleaseOfATakenPressAndDropsThatOfADroppedOne) {
  using plat::backend::Event;
  auto hand_up = [](Event e) { plat::event_sink().backend_event(e); };
  auto type = [&](int presses) {
    for (int i = 0; i < presses; ++i) {
      hand_up({.kind = Event::Kind::key_down, .character = 'k'});
      hand_up({.kind = Event::Kind::key_up});
    }
  };
  open("wait 100000\n");
  // Left is taken while it is held; its release waits behind a flood of keys.
  hand_up({.kind = Event::Kind::key_down, .key = Key::left});
  Message m;
  ASSERT_TRUE(plat::peek_message(m, Remove::yes));
  EXPECT_EQ(describe(m), "key_down Left");
  hand_up({.kind = Event::Kind::key_up, .key = Key::left});
  // The right button goes down and is held: the flood pushes its press out before
  // its release comes.
  hand_up(
      {.kind = Event::Kind::button_down, .x = 5, .y = 6, .button = plat::backend::Button::right});
  type(2000);
  hand_up({.kind = Event::Kind::button_up, .x = 5, .y = 6, .button = plat::backend::Button::right});
  hand_up({.kind = Event::Kind::key_down, .character = 'z'});
  const Strings got = drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "key_up Left");
  EXPECT_EQ(std::count(got.begin(), got.end(), "rup 5,6"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "rdown 5,6"), 0);
  EXPECT_EQ(got.back(), "key_down z");
  // Between them, whole presses of k only.
  const Strings middle(got.begin() + 1, got.end() - 1);
  ASSERT_EQ(middle.size() % 2, 0u);
  for (std::size_t i = 0; i < middle.size(); i += 2) {
    ASSERT_EQ(middle[i], "key_down k") << i;
    ASSERT_EQ(middle[i + 1], "key_up") << i;
  }
}

}  // namespace
