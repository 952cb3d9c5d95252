// A robot plays the real program, headless, to its end, looking only at the screen as
// a person would: it waits for the picture to settle, knows the sixteen cell pictures
// and the screens by their reference pictures, finds the empty place and the tiles,
// and clicks. It solves a scrambled level, sees "DONE!" and the level-complete screen
// (whose move count must be its own count of moves), answers Y, plays on, quits a
// level with q, answers y, quits the replayed level with Esc and answers N; the
// program must end with status 0. The scramble is the program's own, seeded from the
// clock, so every run plays another game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "harness.h"
#include "headless_session.h"
#include "screens.h"
#include "sight.h"
#include "solver.h"

namespace {

using namespace slidertest;
using support::HeadlessSession;
using namespace std::chrono_literals;

const std::string slider_binary = BGI_BUILD_DIR "/games/slider/slider";

// The move-count line of the level-complete screen, between the two references.
constexpr Area movecountline{0, 195, 640, 45};

Click blankof(const Cells& cells) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (cells[c][r] == 0) return {c + 1, r + 1};
  return {0, 0};
}

// A tile beside the empty place whose move leaves the picture unsolved.
Click awayfromsolved(const Cells& cells) {
  const Click blank = blankof(cells);
  constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& [dc, dr] : steps) {
    const Click tile{blank.column + dc, blank.row + dr};
    if (tile.column < 1 || tile.column > 4 || tile.row < 1 || tile.row > 4) continue;
    if (!solved(afterclick(cells, tile))) return tile;
  }
  return blank;
}

class Robot {
 public:
  explicit Robot(HeadlessSession& game) : game_(game) {}

  // Looks every 50 ms until the screen has not changed for 300 ms. A scramble moves a
  // tile at least every 66 ms and a move comes at least 50 ms after the one before, so
  // every move is seen, also one that the next move undoes; the title's pauses are
  // shorter than 300 ms too.
  Image settle() {
    Image last = game_.snap();
    int unchanged = 0;
    for (int look = 0; look < 400 && unchanged < 6; ++look) {
      game_.send("wait 50");
      Image now = game_.snap();
      unchanged = now.pixels == last.pixels ? unchanged + 1 : 0;
      last = std::move(now);
    }
    EXPECT_EQ(unchanged, 6) << "the screen never settled";
    return last;
  }

  // Looks every 50 ms, for at most `limit` ms, until the area shows the reference.
  bool waitfor(Area area, const std::string& name, int limit = 5000) {
    for (int waited = 0; waited <= limit; waited += 50) {
      if (against_reference(game_.snap(), area, name).empty()) return true;
      game_.send("wait 50");
    }
    return false;
  }

  // Clicks a cell and looks until the screen shows the board `expected` (or, when that
  // is the whole picture, "DONE!" over it): one click per play pass, as the game reads
  // at most one per 100 ms.
  void click(Click c, const Cells& expected) {
    game_.send("click " + std::to_string(140 + 80 * c.column + 40) + " " +
               std::to_string(80 * c.row + 40));
    const bool whole = solved(expected);
    for (int waited = 0; waited < 1000; waited += 50) {
      game_.send("wait 50");
      if (waited < 100) continue;
      const Image screen = game_.snap();
      if (recognise(screen) == expected) return;
      if (whole && against_reference(screen, areas::done, "done").empty()) return;
    }
    ADD_FAILURE() << "after the click on (" << c.column << ", " << c.row
                  << ") the screen does not show\n"
                  << describe(expected) << "but\n"
                  << describe(recognise(game_.snap()));
  }

  // The play screen after a level's scramble: its cells as seen, or nothing when the
  // scramble left the picture whole and "DONE!" stands over it already.
  std::optional<Cells> lookatlevel() {
    const Image screen = settle();
    if (against_reference(screen, areas::done, "done").empty()) return std::nullopt;
    EXPECT_EQ(against_reference(screen, areas::besideboard, "beside-board"), "");
    const Cells cells = recognise(screen);
    EXPECT_TRUE(complete(cells)) << "the board as seen:\n" << describe(cells);
    return cells;
  }

  // Solves the level by clicking; first clicks the empty place, which moves nothing.
  int solve(Cells cells) {
    const auto clicks = slidertest::solve(cells);
    EXPECT_TRUE(clicks) << "no solution for\n" << describe(cells);
    if (!clicks) return 0;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        if (cells[c][r] == 0) click({c + 1, r + 1}, cells);
    for (const Click& c : *clicks) {
      cells = afterclick(cells, c);
      click(c, cells);
    }
    return static_cast<int>(clicks->size());
  }

  // "DONE!", then the level-complete screen with this number of moves.
  void expectlevelcomplete(int moves) {
    EXPECT_TRUE(waitfor(areas::done, "done", 1000)) << "no DONE!";
    ASSERT_TRUE(waitfor(areas::completeabove, "complete-above", 4000))
        << "no level-complete screen";
    const Image screen = settle();
    EXPECT_EQ(against_reference(screen, areas::completebelow, "complete-below"), "");
    EXPECT_EQ(support::difference(crop(screen, movecountline), expectedmoveline(moves)), "")
        << "the screen does not say " << moves << " moves";
  }

 private:
  // The line as the game's own code draws it, in this process's own window.
  Image expectedmoveline(int moves) {
    if (!window_) {
      window_ = std::make_unique<TempDir>();
      openwindow(*window_, "");
    }
    slider::levelcomplete(moves);
    return crop(page(), movecountline);
  }

  HeadlessSession& game_;
  std::unique_ptr<TempDir> window_;
};

TEST(SliderRobot, PlaysAGameToItsEndLookingOnlyAtTheScreen) {
  const auto started = std::chrono::steady_clock::now();
  HeadlessSession game(slider_binary);
  Robot robot(game);

  ASSERT_EQ(against_reference(robot.settle(), areas::title, "title"), "");
  game.send("key Space");
  ASSERT_TRUE(robot.waitfor(areas::scrambletext, "scramble-text", 1000)) << "no opening scramble";
  game.send("wait 400");
  game.send("key Space");

  // Levels, until one took clicks to solve (a scramble may leave the picture whole).
  int moves = 0;
  for (int level = 1; level <= 4 && moves == 0; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const auto cells = robot.lookatlevel();
    if (cells) moves = robot.solve(*cells);
    robot.expectlevelcomplete(moves);
    if (HasFatalFailure()) return;
    game.send("key Y");
  }
  ASSERT_GT(moves, 0) << "every scramble left the picture whole";

  // Plays on: two moves of the next level, then q.
  for (int level = 1; level <= 4; ++level) {
    const auto cells = robot.lookatlevel();
    if (!cells) {
      robot.expectlevelcomplete(0);
      game.send("key y");
      continue;
    }
    // A tile beside the empty place whose move does not complete the picture, there
    // and back again.
    Cells now = *cells;
    const Click away = awayfromsolved(now);
    now = afterclick(now, away);
    robot.click(away, now);
    const Click back = blankof(*cells);
    now = afterclick(now, back);
    robot.click(back, now);
    game.send("key q");
    break;
  }
  ASSERT_TRUE(robot.waitfor(areas::goodbye, "goodbye", 1000)) << "no good-bye screen";

  // y replays the level; Esc quits it again, and N ends the program.
  game.send("key y");
  if (robot.lookatlevel()) {
    game.send("key Esc");
    EXPECT_TRUE(robot.waitfor(areas::goodbye, "goodbye", 1000)) << "no good-bye screen";
  } else {
    robot.expectlevelcomplete(0);
  }
  const double virtualms = game.sync();
  game.send("key N");
  EXPECT_EQ(game.finish(), 0);

  const double realms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "the robot's game (%d moves to solve): %.0f ms of virtual time in %.0f ms of "
      "real time\n",
      moves, virtualms, realms);
  testing::Test::RecordProperty("virtual_ms", std::to_string(virtualms));
  testing::Test::RecordProperty("real_ms", std::to_string(realms));
}

}  // namespace
