// blaster in a real window: the SDL backend on a fresh X server, driven with xdotool.
// Moving the pointer moves the ship and a click fires; the screen shows what the
// headless backend shows for the same input. The game runs on the real clock here, so
// only the parts of the picture that do not move with time are compared: the sky and
// quit hint, the ship at the pointer, and the status texts once the shot has scored.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "headless_session.h"
#include "image.h"
#include "x_server.h"

namespace {

using support::Area;
using support::crop;
using support::Image;
using namespace std::chrono_literals;

const std::string program = BGI_BUILD_DIR "/games/blaster/blaster";
constexpr const char* title = "Windows BGI";

// What stays still in the first seconds of a game with the ship at column 100 (craft
// A sweeps right from 170, so its shots fall far from the ship): the moon, stars and
// quit hint; the ship; health and level; the score.
constexpr Area SKY{0, 0, 460, 120};
constexpr Area SHIP{60, 535, 80, 60};
constexpr Area HEALTH_LEVEL{465, 15, 335, 22};
constexpr Area SCORE{555, 38, 160, 26};

bool is_800_by_600(const support::WindowInfo& w) { return w.width == 800 && w.height == 600; }

// A white stroke of at least 15 pixels in `column` above the ship: a shot in flight.
bool shot_in_column(const Image& image, int column) {
  int run = 0;
  for (int y = 0; y < 545; ++y) {
    run = image.at(column, y) == 0xFFFFFF ? run + 1 : 0;
    if (run >= 15) return true;
  }
  return false;
}

TEST(BlasterWindow, ThePointerMovesTheShipAndAClickFiresAsHeadless) {
  // The same input headless: the intro's keys, the pointer at (100, 300) before the
  // game starts, a press and release there once it runs, and enough time for the shot
  // to reach the hit zone at (93, 150) and score.
  support::HeadlessSession headless(program, "800x600");
  headless.send("wait 100\nkey a\nwait 100\nkey a\nwait 100\nmove 100 300\nkey a\nwait 500\n");
  const Image before = headless.snap();
  headless.send("click 100 300\nwait 2500\n");
  const Image after = headless.snap();
  headless.send("key Esc\nwait 100\nkey n\nwait 100\nkey x\n");
  ASSERT_EQ(headless.finish(), 0);
  // What is compared shows what it should: the ship at 100, and the score moved on.
  const Image ship = crop(before, SHIP);
  EXPECT_NE(std::count(ship.pixels.begin(), ship.pixels.end(), 0xFF0000u), 0) << "no ship";
  EXPECT_NE(support::difference(crop(after, SCORE), crop(before, SCORE)), "") << "no score";

  support::XServer server;
  ASSERT_TRUE(server.xdotool({"mousemove", "1000", "900"}));  // away from the window
  support::Child game({program}, {{"BGI_BACKEND", "sdl"}});
  const auto window = server.wait_window(title, is_800_by_600);
  ASSERT_TRUE(window) << "no 800 by 600 window titled " << title;
  const std::string id = std::to_string(window->id);
  // No window manager gives the window the keyboard focus: the test does.
  ASSERT_TRUE(server.xdotool({"windowfocus", "--sync", id}));
  ASSERT_TRUE(server.xdotool({"key", "--delay", "100", "a", "a"}));
  ASSERT_TRUE(server.xdotool({"mousemove", "--window", id, "100", "300"}));
  ASSERT_TRUE(server.xdotool({"key", "a"}));
  std::this_thread::sleep_for(700ms);

  auto shot = server.screenshot(window->id);
  ASSERT_TRUE(shot);
  for (Area r : {SKY, SHIP, HEALTH_LEVEL}) {
    SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
    EXPECT_EQ(support::difference(crop(*shot, r), crop(before, r)), "");
  }

  ASSERT_TRUE(server.xdotool({"click", "1"}));
  bool seen = false;
  for (int look = 0; look < 10 && !seen; ++look) {
    shot = server.screenshot(window->id);
    ASSERT_TRUE(shot);
    seen = shot_in_column(*shot, 100);
  }
  EXPECT_TRUE(seen) << "no shot climbs from the ship after the click";
  std::this_thread::sleep_for(2500ms);
  shot = server.screenshot(window->id);
  ASSERT_TRUE(shot);
  for (Area r : {SKY, SHIP, HEALTH_LEVEL, SCORE}) {
    SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
    EXPECT_EQ(support::difference(crop(*shot, r), crop(after, r)), "");
  }

  // The quit key, no more games, and a key on the credits end the program.
  ASSERT_TRUE(server.xdotool({"key", "--delay", "200", "Escape", "n", "x"}));
  EXPECT_EQ(game.wait_for(10s), 0);
}

}  // namespace
