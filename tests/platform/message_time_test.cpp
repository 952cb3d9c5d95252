// get_message_time: the time of the message last taken from the queue, as the window
// procedure sees it while the message is dispatched (double clicks are timed by it),
// and the key codes that key messages carry.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless_script.h"
#include "platform/platform.h"

namespace {

using plat::Message;
using plat::Remove;
namespace msg = plat::msg;

// What the window procedure saw of each button press and key press: the message
// time, and for keys the key code.
std::vector<std::pair<std::int64_t, std::uintptr_t>>& seen() {
  static std::vector<std::pair<std::int64_t, std::uintptr_t>> log;
  return log;
}

std::intptr_t recorder(plat::Window* w, unsigned id, std::uintptr_t wparam, std::intptr_t lparam) {
  if (id == msg::left_button_down) seen().emplace_back(plat::get_message_time(), 0);
  if (id == msg::key_down) seen().emplace_back(plat::get_message_time(), wparam);
  return plat::default_window_proc(w, id, wparam, lparam);
}

class MessageTime : public ::testing::Test {
 protected:
  plat::Window* open(const std::string& script) {
    script_.emplace(script, "640x480");
    EXPECT_TRUE(plat::register_class({.proc = recorder, .class_name = "recorder"}));
    plat::Window* w = plat::create_window("recorder", "t", 0, 0, 100 + plat::frame_width,
                                          80 + plat::frame_height);
    plat::show_window(w, plat::Show::normal);
    plat::update_window(w);
    return w;
  }

  // Gets and dispatches until the window procedure has seen `count` of its messages.
  static void dispatch_until(std::size_t count) {
    Message m;
    while (seen().size() < count && plat::get_message(m)) plat::dispatch_message(m);
  }

  std::optional<support::HeadlessScript> script_;
};

TEST_F(MessageTime, IsTheQueueTimeOfTheMessageLastTaken) {
  EXPECT_EQ(plat::get_message_time(), 0);  // before any message
  open("wait 20\npress 5 5\nwait 50\npress 9 9\nkey Center\nwait 100000\n");
  dispatch_until(1);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].first, 20'000);
  // Peeking without removing leaves it: each empty peek lets 1 ms pass, up to the
  // events at 70 ms.
  Message m;
  for (int n = 0; n < 1000 && !plat::peek_message(m, Remove::no); ++n) {
  }
  EXPECT_EQ(m.time_us, 70'000);
  EXPECT_EQ(plat::get_message_time(), 20'000);
  dispatch_until(3);
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(seen()[1].first, 70'000);
  EXPECT_EQ(seen()[2].first, 70'000);
  EXPECT_EQ(seen()[2].second, static_cast<std::uintptr_t>(plat::Key::center));
}

}  // namespace
