// The real program in a real window: Xvfb with the SDL backend. The title appears, a
// key starts the opening scramble and another the first level; every cell of the board
// on the screen is one of the sixteen cell pictures; a click on a tile beside the empty
// place slides it there; the close box ends the program with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "sight.h"
#include "solver.h"
#include "x_server.h"

namespace {

using namespace slidertest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string slider_binary = BGI_BUILD_DIR "/games/slider/slider";

bool is_640_by_480(const support::WindowInfo& w) { return w.width == 640 && w.height == 480; }

class SliderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<support::XServer>();
    // The pointer starts away from the window.
    ASSERT_TRUE(server_->xdotool({"mousemove", "1200", "1000"}));
    game_ = std::make_unique<support::Child>(
        std::vector<std::string>{slider_binary},
        std::vector<std::pair<std::string, std::string>>{{"BGI_BACKEND", "sdl"}});
    const auto info = server_->wait_window("Windows BGI", is_640_by_480);
    ASSERT_TRUE(info) << "no 640 by 480 window";
    window_ = *info;
    ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", id()}));
  }

  void TearDown() override {
    game_.reset();
    server_.reset();
  }

  std::string id() const { return std::to_string(window_.id); }

  Image screen() {
    auto shot = server_->screenshot(window_.id);
    if (!shot) throw std::runtime_error("no screenshot");
    return *shot;
  }

  // Looks at the screen until `seen` holds of it, at most `limit`.
  std::optional<Image> lookfor(const std::function<bool(const Image&)>& seen,
                               std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    do {
      Image shot = screen();
      if (seen(shot)) return shot;
      std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
  }

  // The screen once it has not changed over five looks about 100 ms apart.
  Image settled() {
    Image last = screen();
    for (int same = 0, look = 0; same < 5 && look < 100; ++look) {
      std::this_thread::sleep_for(100ms);
      Image now = screen();
      same = now.pixels == last.pixels ? same + 1 : 0;
      last = std::move(now);
    }
    return last;
  }

  static std::function<bool(const Image&)> showing(Area area, const std::string& name) {
    return [=](const Image& shot) { return against_reference(shot, area, name).empty(); };
  }

  void key(const std::string& name) { ASSERT_TRUE(server_->xdotool({"key", name})); }

  std::unique_ptr<support::XServer> server_;
  std::unique_ptr<support::Child> game_;
  support::WindowInfo window_;
};

TEST_F(SliderWindow, TitleKeysAndAClickThatSlidesATile) {
  ASSERT_TRUE(lookfor(showing(areas::title, "title"))) << "no title";
  key("space");
  ASSERT_TRUE(lookfor(showing(areas::scrambletext, "scramble-text"))) << "no opening scramble";
  std::this_thread::sleep_for(300ms);
  key("space");

  // The first level whose scramble did not leave the picture whole (rarely it does:
  // then "DONE!" and the level-complete screen come, and Y starts the next level).
  Cells cells{};
  for (int level = 1;; ++level) {
    ASSERT_LE(level, 4) << "every scramble left the picture whole";
    ASSERT_TRUE(lookfor([](const Image& shot) {
      return against_reference(shot, areas::besideboard, "beside-board").empty() ||
             against_reference(shot, areas::done, "done").empty();
    })) << "no play screen";
    // A scramble takes at most 14 moves of about 60 ms: after 2 s it is over, and the
    // screen then stays as it is (for as long as nobody clicks) for a second at least.
    std::this_thread::sleep_for(2s);
    const Image shot = settled();
    if (!against_reference(shot, areas::done, "done").empty()) {
      cells = recognise(shot);
      break;
    }
    ASSERT_TRUE(lookfor(showing(areas::completeabove, "complete-above")));
    key("y");
  }
  ASSERT_TRUE(complete(cells)) << "cells that are none of the sixteen pictures:\n"
                               << describe(cells);

  // Any tile beside the empty place.
  Click blank{0, 0};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (cells[c][r] == 0) blank = {c + 1, r + 1};
  const Click tile =
      blank.column > 1 ? Click{blank.column - 1, blank.row} : Click{blank.column + 1, blank.row};
  const Cells expected = afterclick(cells, tile);
  ASSERT_TRUE(
      server_->xdotool({"mousemove", "--window", id(), std::to_string(140 + 80 * tile.column + 40),
                        std::to_string(80 * tile.row + 40), "click", "1"}));
  const auto moved = lookfor(
      [&](const Image& shot) {
        return recognise(shot) == expected ||
               (solved(expected) && against_reference(shot, areas::done, "done").empty());
      },
      5s);
  EXPECT_TRUE(moved) << "after the click on (" << tile.column << ", " << tile.row
                     << ") the screen does not show\n"
                     << describe(expected) << "but\n"
                     << describe(recognise(screen()));

  ASSERT_TRUE(server_->request_close(window_.id));
  EXPECT_EQ(game_->wait_for(10s), 0);
}

}  // namespace
